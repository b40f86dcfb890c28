#pragma once

namespace kivo {

// The season the scenery shows; summer runs from March to October by the local month.
enum class Seasons : int { winter = 0, summer = 1 };

}  // namespace kivo
