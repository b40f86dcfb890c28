/*
 * Compares two screenshots of the same builder scene, one with the night decoration and one
 * without, to show that it changes the backdrop but not a bead. The fixture first swaps the render
 * system's back-end for an offscreen GL one; where none can be made, the test is skipped. A
 * completed fluorescent pattern has to be recorded before the board is opened, since the scene is
 * expected to show the night because of it. One red bead is then laid by palette and touch, and
 * pixels are read at the bead's ring and beside the plate.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/device/screen.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/gl/offscreen_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "game/builder/manage_colours.h"
#include "game/builder/palette_content.h"
#include "game/progress/game_state_manager.h"
#include "tests/game/builder/builder_fixture.h"

namespace kivo {
namespace {

constexpr Color32 kRed = kStandardBeadColours[6].color;

// The real builder drawn by the GL back-end, once a pattern of the fluorescent island is
// completed: the palette offers the fluorescent colours and the night decoration is shown.
class BuilderPictureTest : public test::BuilderFixture {
protected:
    // A failed back-end leaves ready_ false and the render system as it was; the test body does
    // the skipping, which a constructor can't do for it.
    BuilderPictureTest() {
        Screen::SetSize(640, 400);
        std::string error;
        auto backend = MakeOffscreenGlRenderBackend(GlApi::DesktopCore, error);
        ready_ = backend != nullptr;
        if (ready_) world_.Service<RenderSystem>().SetBackend(std::move(backend));
    }
    // The screen size is static and outlives the test, so it is put back for the tests that
    // follow.
    ~BuilderPictureTest() override { Screen::SetSize(1280, 800); }

    static void CompleteAFluorescentPattern() {
        auto pack = std::make_shared<ContentContainerState>();
        auto pattern = std::make_shared<SelectablePatternState>();
        pattern->unlocked = true;
        pattern->completed = true;
        pattern->spritePath = "Glow1";
        pack->selectablePatternStates.emplace().push_back(pattern);
        // Set before the call below, which names the pack but not the island.
        PublicStaticVars::island = "Fluorescent";
        GameStateManager::GetContentContainerStateForCurrentIsland("Pack01", pack);
    }

    // A screen point (origin bottom-left) of a picture whose rows run from the top.
    static Color32 PixelAt(const Texture& picture, Vec2 point) {
        // In a picture 400 pixels high, a point at y = 172 is read from row 399 - 172 = 227.
        return picture.GetPixel(static_cast<int>(point.x), picture.height() - 1 - static_cast<int>(point.y));
    }

    bool ready_ = false;
};

// The tolerance holds for each channel by itself and includes the limit; alpha is ignored.
bool Near(Color32 a, Color32 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST_F(BuilderPictureTest, TheFluorescentNightLiesBehindTheBoardAndLeavesTheBeadsTheirColours) {
    if (!ready_) GTEST_SKIP() << "no offscreen OpenGL here";
    CompleteAFluorescentPattern();
    AddBoard("grid", test::CircleSvg(Grid(3, 3)));
    OpenBoard("grid.svg");
    StepUntilBuilt();
    StepUntilReady();
    GameObject* night = Named("FluorescentBG");
    ASSERT_NE(night, nullptr);
    ASSERT_TRUE(night->activeInHierarchy()) << "shown while the fluorescent colours are offered";

    // The button is looked up by colour, so the test doesn't depend on where red stands in the
    // palette.
    Named("Colour" + std::to_string(ManageColours::Instance()->GetIndexOfColour(kRed)))
        ->GetComponent<Button>()
        ->onClick.Invoke();
    const Vec2 bead(Camera::main()->WorldToScreenPoint(PegTargets()[4]->transform().position()));
    TapAt(bead);
    // Without a bead laid, the search for a red pixel below would have nothing to find.
    ASSERT_EQ(PearlInteraction::Instance()->curPearl, 1);
    // Left of the plate, between two buttons of the column: the backdrop.
    const Vec2 backdrop(5.0f, 172.0f);

    const std::shared_ptr<Texture> withNight = world_.Service<RenderSystem>().CaptureScreenshotAsTexture();
    // Only the decoration is switched off between the two captures, and a step is run before the
    // second.
    night->SetActive(false);
    world_.Step();
    const std::shared_ptr<Texture> without = world_.Service<RenderSystem>().CaptureScreenshotAsTexture();
    ASSERT_NE(withNight, nullptr);
    ASSERT_NE(without, nullptr);
    // The reddest pixel of the bead's ring (its middle is the hole).
    Vec2 ring = bead;
    for (int dy = -8; dy <= 8; ++dy) {
        for (int dx = -8; dx <= 8; ++dx) {
            const Vec2 point = bead + Vec2(dx, dy);
            // Red less green less blue is the score: (200, 20, 20) gives 160, while white gives
            // -255. The search covers 17 by 17 pixels in the picture without the night, so the
            // night can't influence which pixel is chosen.
            const Color32 c = PixelAt(*without, point);
            const Color32 best = PixelAt(*without, ring);
            if (c.r - c.g - c.b > best.r - best.g - best.b) ring = point;
        }
    }
    const Color32 redBead = PixelAt(*without, ring);
    EXPECT_GT(redBead.r, 2 * (redBead.g + redBead.b)) << "the bead shows red";
    EXPECT_TRUE(Near(PixelAt(*withNight, ring), redBead, 2)) << "no veil over the bead";
    // At least one channel has to differ by more than 10, well beyond the 2 allowed on the bead.
    EXPECT_FALSE(Near(PixelAt(*withNight, backdrop), PixelAt(*without, backdrop), 10)) << "the night shows behind";
}

}  // namespace
}  // namespace kivo
