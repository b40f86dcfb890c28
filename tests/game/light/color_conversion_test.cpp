#include "game/light/color_conversion.h"

#include <limits>

#include <gtest/gtest.h>

namespace kivo {
namespace {

TEST(ColorConversion, EveryBeadColourSurvivesTheRoundTrip) {
    for (int v = 0; v <= 255; ++v) {
        const auto byte = static_cast<std::uint8_t>(v);
        const Color32 color{byte, byte, byte, byte};
        ASSERT_EQ(ToBeadColor(ToDisplayColor(color)), color) << v;
    }
    EXPECT_EQ(ToDisplayColor({255, 0, 51, 255}), (Color{1.0f, 0.0f, 51.0f / 255.0f, 1.0f}));
}

// A darkened button: each channel as a display colour times 0.65, back to bytes.
std::uint8_t Darkened(int v) {
    const float channel = static_cast<float>(v) / 255.0f * 0.65f;
    return ToBeadColor({channel, channel, channel, channel}).r;
}

TEST(ColorConversion, RoundsFloatHalvesToEven) {
    EXPECT_EQ(ToBeadColor({200.0f / 255.0f * 0.65f, 100.0f / 255.0f * 0.65f, 40.0f / 255.0f * 0.65f, 0.65f}),
              (Color32{130, 65, 26, 166}));
    // v ≡ 10 (mod 20) lands exactly on .5 in float; 30, 50 and 110 fall just below it.
    const std::pair<int, int> cases[] = {{10, 6}, {70, 46}, {90, 58}, {30, 19}, {50, 32}, {110, 71}};
    for (const auto& [v, expected] : cases) {
        EXPECT_EQ(Darkened(v), expected) << v;
    }
}

TEST(ColorConversion, ClampsOutOfRangeChannels) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(ToBeadColor({-0.5f, 1.5f, nan, std::numeric_limits<float>::infinity()}), (Color32{0, 255, 0, 255}));
}

}  // namespace
}  // namespace kivo
