#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace kivo {

// On each palette button: the index of its colour in the palette.
class MaterialButton : public Component {
public:
    std::int32_t colorId = 0;

    std::int32_t GetColorID() const { return colorId; }
};

}  // namespace kivo
