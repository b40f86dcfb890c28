/*
 * Samples the noise over a grid that crosses zero on both axes, checking range, smoothness and
 * spread, then pins single values.
 */
#include "engine/math/noise.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace kivo {
namespace {

TEST(PerlinNoise, StaysInUnitRangeAndVariesSmoothly) {
    // Starting at the opposite ends lets the first sample replace both.
    float low = 1.0f;
    float high = 0.0f;
    for (int i = 0; i < 400; ++i) {
        for (int j = 0; j < 40; ++j) {
            float x = -50.0f + i * 0.37f;
            float y = -7.0f + j * 0.53f;
            float value = PerlinNoise(x, y);
            ASSERT_GE(value, 0.0f);
            ASSERT_LE(value, 1.0f);
            // A step of 0.001 may change the value by less than 0.01.
            ASSERT_LT(std::abs(PerlinNoise(x + 1e-3f, y) - value), 0.01f);
            low = std::min(low, value);
            high = std::max(high, value);
        }
    }
    EXPECT_LT(low, 0.25f);
    EXPECT_GT(high, 0.75f);
}

TEST(PerlinNoise, IsAFixedFunctionOfItsInputs) {
    EXPECT_EQ(PerlinNoise(3.7f, 0.25f), PerlinNoise(3.7f, 0.25f));
    EXPECT_NE(PerlinNoise(3.7f, 0.25f), PerlinNoise(4.7f, 0.25f));
    // Gradient noise is zero at whole coordinates, which maps to the middle, 0.5.
    EXPECT_EQ(PerlinNoise(12.0f, -3.0f), 0.5f);
    EXPECT_EQ(PerlinNoise(1e30f, 0.0f), 0.5f);
    EXPECT_EQ(PerlinNoise(std::numeric_limits<float>::quiet_NaN(), 0.0f), 0.5f);
}

}  // namespace
}  // namespace kivo
