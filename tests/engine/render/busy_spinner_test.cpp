/*
 * Tests the busy spinner first as bare geometry, from the quads AppendBusySpinner yields for a
 * given style, time and screen size, and then through a whole world step, where a recording
 * back-end captures the overlay the render system hands over. The indicator's style and running
 * state are static, so they outlast the World of a single test.
 */
#include "engine/render/busy_spinner.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "tests/engine/render/overlay_recorder.h"

namespace kivo {
namespace {

// Corners 0 and 2 are taken as opposite ones, so their midpoint is the quad's centre even when the
// bar is turned.
Vec2 Centre(const OverlayQuad& quad) { return (quad.corners[0] + quad.corners[2]) * 0.5f; }

// The list must not be empty, and the reference lasts only until the list changes. Darkness is
// judged by alpha alone.
const OverlayQuad& Darkest(const std::vector<OverlayQuad>& quads) {
    return *std::max_element(quads.begin(), quads.end(),
                             [](const OverlayQuad& a, const OverlayQuad& b) { return a.color.a < b.color.a; });
}

TEST(BusySpinnerTest, TwelveBarsRingTheScreensMiddleAndTheDarkestGoesRoundOnceASecond) {
    std::vector<OverlayQuad> quads;
    AppendBusySpinner(quads, BusyIndicatorStyle::Large, 0.0, 1280, 800);
    ASSERT_EQ(quads.size(), 12u);
    for (const OverlayQuad& bar : quads) {
        const float distance = glm::length(Centre(bar) - Vec2(640, 400));
        // The ring's radius follows the screen's height: 0.75 × 0.06 × 800 = 36 pixels.
        EXPECT_NEAR(distance, 0.75f * 0.06f * 800, 0.5f);
    }
    EXPECT_GT(Centre(Darkest(quads)).y, 400.0f);  // twelve o'clock
    EXPECT_NEAR(Centre(Darkest(quads)).x, 640.0f, 0.01f);

    quads.clear();
    // One whole turn plus a quarter, so the darkest bar has moved on clockwise by three of the
    // twelve.
    AppendBusySpinner(quads, BusyIndicatorStyle::Large, 1.25, 1280, 800);
    EXPECT_GT(Centre(Darkest(quads)).x, 640.0f);  // three o'clock
    EXPECT_NEAR(Centre(Darkest(quads)).y, 400.0f, 0.01f);
}

TEST(BusySpinnerTest, TheSmallStyleIsSmallerAndTheHiddenOneDrawsNothing) {
    std::vector<OverlayQuad> large;
    std::vector<OverlayQuad> small;
    std::vector<OverlayQuad> hidden;
    AppendBusySpinner(large, BusyIndicatorStyle::Large, 0.0, 800, 600);
    AppendBusySpinner(small, BusyIndicatorStyle::Small, 0.0, 800, 600);
    AppendBusySpinner(hidden, BusyIndicatorStyle::DontShow, 0.0, 800, 600);
    EXPECT_LT(glm::length(Centre(small[0]) - Vec2(400, 300)), glm::length(Centre(large[0]) - Vec2(400, 300)));
    EXPECT_TRUE(hidden.empty());
}

TEST(BusySpinnerTest, TheRenderSystemDrawsItOverEverythingWhileTheIndicatorRuns) {
    World world;
    std::vector<OverlayQuad> quads;
    world.Service<RenderSystem>().SetBackend(std::make_unique<OverlayRecorder>(quads));
    // The source adds one quad of its own, so a running spinner makes 1 + 12 = 13 and a stopped
    // one leaves 1.
    world.Service<RenderSystem>().SetOverlaySource([](std::vector<OverlayQuad>& overlay) { overlay.emplace_back(); });
    BusyIndicator::SetStyle(BusyIndicatorStyle::Small);
    BusyIndicator::Start();
    world.Step();
    EXPECT_EQ(quads.size(), 13u);
    BusyIndicator::Stop();
    world.Step();
    EXPECT_EQ(quads.size(), 1u);
}

}  // namespace
}  // namespace kivo
