#pragma once

namespace kivo {

// Rendering quality of the current world.
namespace QualitySettings {
// Multisample count of the screen: 0 (off), 2, 4 or 8. Default 2.
int antiAliasing();
// Other counts round down to the nearest of those (1 is off, above 8 is 8).
void SetAntiAliasing(int sampleCount);
}  // namespace QualitySettings

}  // namespace kivo
