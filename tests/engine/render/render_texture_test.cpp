/*
 * Checks that RenderTexture keeps the settings it supports without a log entry and replaces others
 * by usable ones: a width of 0 becomes 1, depth 23 becomes 24 and anti-aliasing 3 becomes 2.
 */
#include "engine/render/render_texture.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace kivo {
namespace {

TEST(RenderTextureTest, KeepsSupportedSettingsAndMendsOthersWithAWarning) {
    LogCapture log;
    const RenderTexture outline(1024, 1024, 24, 2);
    EXPECT_EQ(outline.width(), 1024);
    EXPECT_EQ(outline.depthBits(), 24);
    EXPECT_EQ(outline.antiAliasing(), 2);
    EXPECT_EQ(log.Entries().size(), 0u);

    const RenderTexture odd(0, 16, 23, 3);
    EXPECT_EQ(odd.width(), 1);
    EXPECT_EQ(odd.depthBits(), 24);
    EXPECT_EQ(odd.antiAliasing(), 2);
    EXPECT_TRUE(log.Contains("Render texture depth 23 is not supported; using 24."));
}

}  // namespace
}  // namespace kivo
