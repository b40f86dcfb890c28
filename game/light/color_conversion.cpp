#include "game/light/color_conversion.h"

#include <cmath>
#include <cstdint>

namespace kivo {
namespace {

constexpr float kChannelMax = 255.0f;

float ToChannel(std::uint8_t value) {
    return static_cast<float>(value) / kChannelMax;
}

std::uint8_t ToByte(float channel) {
    const float clamped = channel > 0.0f ? (channel < 1.0f ? channel : 1.0f) : 0.0f;
    // nearbyint rounds halves to even in the default rounding mode; std::round would round them up.
    return static_cast<std::uint8_t>(std::nearbyint(clamped * kChannelMax));
}

}  // namespace

Color ToDisplayColor(Color32 color) {
    return {ToChannel(color.r), ToChannel(color.g), ToChannel(color.b), ToChannel(color.a)};
}

Color32 ToBeadColor(Color color) {
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

}  // namespace kivo
