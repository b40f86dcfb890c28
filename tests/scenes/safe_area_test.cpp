/*
 * Walks the running game through its states on a range of screen shapes and measures in pixels
 * whether the controls lie in the safe area. The constructor sets up the screen, the content and
 * creator mode before a scene loads; Menu goes from the start-up to the open menu, and on
 * landscape screens IslandAndBuilder carries on in the same world. Between states they mostly tap
 * a control by name, wait out its animation and call ExpectControlsInside, which sweeps the
 * controls on the screen and then checks a list of names. Screen and path settings are
 * process-wide, so the destructor puts the shared ones back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/device/screen.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "game/builder/drawer_btn.h"
#include "game/builder/pearl_interaction.h"
#include "game/creator/creator_settings.h"
#include "game/finishing/simple_data_stream.h"
#include "game/menu/main_menu_controller.h"
#include "game/menu/pearl_selection.h"
#include "game/scene_flow/ui_navigation.h"
#include "scenes/builder.h"
#include "scenes/island.h"
#include "scenes/main_menu.h"
#include "scenes/scene_registry.h"
#include "scenes/startup.h"
#include "tests/game/builder/builder_fixture.h"
#include "tests/game/finishing/piece_samples.h"

namespace kivo {
namespace {

struct ScreenCase {
    int width;
    int height;
    int notch;  // pixels kept free at each side of a landscape screen, at the top of a portrait one
};

// A square screen counts as landscape, so it would get the free strips at its sides and the island
// and builder walk as well.
bool Landscape(const ScreenCase& c) { return c.width >= c.height; }

// GoogleTest needs names that are unique and made of letters, digits and underscores. The notch is
// part of the name because some cases share a size: 1024x768 runs as both 1024x768_notch0 and
// 1024x768_notch80.
std::string CaseName(const ::testing::TestParamInfo<ScreenCase>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_notch" +
           std::to_string(info.param.notch);
}

// The game as it runs, over the built content: from the start-up through the menu's inspection,
// gallery and world, an island and its selection screen, into the builder of a pattern with
// its panels and the creator's controls. In every state each control the screen shows lies
// whole inside the safe area, and the controls that state is for are shown.
class SafeAreaTest : public test::BuilderFixture, public ::testing::WithParamInterface<ScreenCase> {
protected:
    SafeAreaTest() {
        const ScreenCase& screen = GetParam();
        Screen::SetSize(screen.width, screen.height);
        const auto w = static_cast<float>(screen.width);
        const auto h = static_cast<float>(screen.height);
        const auto notch = static_cast<float>(screen.notch);
        if (Landscape(screen)) {
            Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
            // Both sides lose the notch although a device has it on one side only: 1280 wide with
            // a notch of 60 leaves x from 60 to 1220, a width of 1160.
            Screen::SetSafeArea({notch, 0.0f, w - 2.0f * notch, h});
        } else {
            Screen::SetOrientation(ScreenOrientation::Portrait);
            // The origin is bottom-left, so taking the notch off the height frees the top:
            // 1080x2400 with a notch of 80 keeps y from 0 to 2320.
            Screen::SetSafeArea({0.0f, 0.0f, w, h - notch});
        }
        SetPersistentDataPath(data_.path());
        SetStreamingAssetsPath(std::string(KIVO_CONTENT_DIR) + "/StreamingAssets");
        EXPECT_TRUE(loader_.catalog().LoadFile(std::string(KIVO_CONTENT_DIR) + "/catalog.json").Ok());
        // Set before any scene is built, since the builder state further down expects
        // PatternSaveButton among its controls.
        world_.Service<CreatorSettingsService>().settings.creatorMode = true;
        RegisterGameScenes(world_.scenes());
    }
    ~SafeAreaTest() override {
        SetPersistentDataPath({});
        Screen::SetSize(1280, 800);
        Screen::SetSafeArea({0.0f, 0.0f, 1280.0f, 800.0f});
        Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    }

    // Inactive objects are passed over, so a name that several screens use, such as BackButton or
    // DeleteButton, finds the one in use now. If more than one is active, the first in the world's
    // order wins.
    GameObject* Named(const std::string& name) const {
        for (const auto& object : world_.objects()) {
            if (object != nullptr && object->name() == name && object->activeInHierarchy()) return object.get();
        }
        return nullptr;
    }

    // The walk goes on to the top of the hierarchy and each canvas found replaces the one before,
    // so the outermost canvas decides and the mode of a nested one is ignored. An object under no
    // canvas gives false.
    static bool OnOverlayCanvas(const GameObject& object) {
        const Canvas* root = nullptr;
        for (Transform* up = &object.transform(); up != nullptr; up = up->parent()) {
            if (const auto* canvas = up->gameObject().GetComponent<Canvas>()) root = canvas;
        }
        return root != nullptr && root->renderMode == CanvasRenderMode::ScreenSpaceOverlay;
    }
    // A scroll view's content scrolls in and out of sight at its edges.
    static bool InScrollView(const GameObject& object) {
        // Starts at the parent, so the object that carries the ScrollRect is not exempt itself,
        // only what lies beneath it.
        for (Transform* up = object.transform().parent(); up != nullptr; up = up->parent()) {
            if (up->gameObject().GetComponent<ScrollRect>() != nullptr) return true;
        }
        return false;
    }
    // DrawerBtn is asked for separately so that the drawer's handle counts even where it has no
    // Selectable. The RectTransform test has to stay: ScreenRect uses the result of the same cast
    // without checking it.
    static bool IsControl(const GameObject& object) {
        return object.activeInHierarchy() && AsRectTransform(&object.transform()) != nullptr &&
               (object.GetComponent<Selectable>() != nullptr || object.GetComponent<DrawerBtn>() != nullptr) &&
               OnOverlayCanvas(object);
    }
    // Screen pixels, origin bottom-left: overlay canvases put world units on pixels.
    static Rect ScreenRect(const GameObject& object) {
        // Takes the smallest and largest x and y over the corners, so a turned or mirrored control
        // still gives an upright box with a width and height that are not negative.
        const auto corners = AsRectTransform(&object.transform())->GetWorldCorners();
        Vec2 low(corners[0]);
        Vec2 high(corners[0]);
        for (const Vec3& corner : corners) {
            low = glm::min(low, Vec2(corner));
            high = glm::max(high, Vec2(corner));
        }
        return Rect{low.x, low.y, high.x - low.x, high.y - low.y};
    }
    static std::string Describe(const Rect& r) {
        return "x " + std::to_string(r.x) + "…" + std::to_string(r.x + r.width) + ", y " + std::to_string(r.y) + "…" +
               std::to_string(r.y + r.height);
    }

    // Checks one state in two passes. The sweep catches a control that strays out of the safe
    // area, but passes if nothing is shown at all; the names in shown close that gap. With an
    // empty list only the sweep runs. Positions are read as they are now, so callers first wait
    // until the animations have ended.
    void ExpectControlsInside(const std::string& state, std::initializer_list<const char*> shown) {
        // Half a pixel of tolerance, so that rounding in the layout does not fail a control that
        // lies exactly on an edge.
        constexpr float kSlack = 0.5f;
        const PixelRect safe = Screen::safeArea();
        const auto screenWidth = static_cast<float>(Screen::width());
        const auto screenHeight = static_cast<float>(Screen::height());
        // Needs an overlap of more than the slack on both axes. On a screen 1280 wide, a panel
        // slid out to x 1279.8 counts as off the screen, one at 1279 as on it.
        auto onScreen = [&](const Rect& r) {
            return r.x < screenWidth - kSlack && r.x + r.width > kSlack && r.y < screenHeight - kSlack &&
                   r.y + r.height > kSlack;
        };
        // With a safe area from x 60 to 1220, a left edge at 59.6 still passes and one at 59.4
        // fails.
        auto inside = [&](const Rect& r) {
            return r.x >= safe.x - kSlack && r.y >= safe.y - kSlack && r.x + r.width <= safe.x + safe.width + kSlack &&
                   r.y + r.height <= safe.y + safe.height + kSlack;
        };
        for (const auto& object : world_.objects()) {
            if (object == nullptr || !IsControl(*object) || InScrollView(*object)) continue;
            const Rect rect = ScreenRect(*object);
            // Controls parked off the screen (a slid-out panel, a hidden exit) are not shown.
            if (!onScreen(rect)) continue;
            EXPECT_TRUE(inside(rect)) << state << ": " << object->name() << " at " << Describe(rect);
        }
        // The names get no exemptions: one that lies in a scroll view, such as a palette colour or
        // a pattern, or that is parked off the screen fails here although the sweep skipped it.
        for (const char* name : shown) {
            GameObject* object = Named(name);
            if (object == nullptr) {
                ADD_FAILURE() << state << ": no active " << name;
                continue;
            }
            const Rect rect = ScreenRect(*object);
            EXPECT_TRUE(onScreen(rect) && inside(rect)) << state << ": " << name << " at " << Describe(rect);
        }
    }

    // Goes through the input system like a finger, so whatever covers the control's middle can
    // take the touch instead. Down and up fall in different frames, and two more frames let the
    // click take effect. A missing name ends only this call; the calling walk goes on and reports
    // its next states too.
    void Tap(const std::string& name) {
        GameObject* object = Named(name);
        ASSERT_NE(object, nullptr) << name;
        const Rect rect = ScreenRect(*object);
        const Vec2 point(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
        InputSystem& input = world_.Service<InputSystem>();
        input.InjectTouchDown(0, point);
        world_.Step();
        input.InjectTouchUp(0, point);
        world_.StepFrames(2);
    }

    // The folder has to exist before the files are written, and both come before the start-up
    // scene is opened, so the menu finds two finished pieces when it loads.
    void WritePieces() {
        EXPECT_TRUE(CreateDirectory(data_.path() + "/Pearls").Ok());
        for (const char* name : {"20240101_120000.bytes", "20240102_120000.bytes"}) {
            EXPECT_TRUE(WriteAllBytes(data_.path() + "/Pearls/" + name, WriteSimpleDataStream(PieceWithBeads(4)).value).Ok());
        }
    }

    void Menu() {
        WritePieces();
        // As after ironing a free board: the menu opens on the new piece's inspection.
        PublicStaticVars::returningFromBuilder = true;
        Open(kStartupScene);
        world_.Step();
        ExpectControlsInside("start-up", {});
        StepUntil([&] { return IsLoaded(kMainMenuScene); }, 10.0);
        StepUntilOverlayGone();
        // Waits out the piece's flight with half a second to spare, since controls measured on the
        // move would give chance positions.
        world_.StepSeconds(PearlSelection::kFlightSeconds + 0.5);
        ExpectControlsInside("inspection", {"PhotoButton", "DeleteButton", "CloseInspectionButton"});
        Tap("DeleteButton");
        world_.StepSeconds(0.6);
        // The confirm button is only measured, never tapped, so the piece is still there for the
        // steps that follow.
        ExpectControlsInside("delete confirmation", {"DeleteConfirmButton"});
        Tap("CloseInspectionButton");
        world_.StepSeconds(MainMenuController::kSwitchSeconds + 1.0);
        ExpectControlsInside("gallery", {"CloseGalleryButton"});
        Tap("CloseGalleryButton");
        world_.StepSeconds(MainMenuController::kSwitchSeconds + 1.0);
        ExpectControlsInside("menu", {"MuteButton", "OpenGalleryButton"});
    }

    // Follows Menu in the same world, starting from the loaded main menu. The island is asked for
    // by name through UINavigation, then taps lead through the pack's selection screen to its
    // first pattern.
    void IslandAndBuilder() {
        UINavigation::Instance()->GoToIsland("Traffic");
        StepUntilOverlayGone();
        world_.StepSeconds(1.0);
        ExpectControlsInside("island", {"MenuKivo", "Circus", "Pack01"});
        Tap("Pack01");
        world_.StepSeconds(1.5);
        ExpectControlsInside("selection screen", {"Pattern0", "BackButton"});
        Tap("Pattern0");
        StepUntil([&] { return IsLoaded(kBuilderScene); }, 5.0);
        StepUntilOverlayGone();
        // The overlay being gone is not enough: the builder also has to be ready before its
        // controls are measured and tapped.
        StepUntilReady();
        ExpectControlsInside("builder", {"BackButton", "ZoomButton", "DeleteButton", "DeleteAllButton", "IronButton",
                                         "DrawerHandle", "Colour0", "PatternSaveButton"});
        Tap("DeleteAllButton");
        world_.StepSeconds(0.6);
        ExpectControlsInside("delete-all confirmation", {"DeleteAllConfirmButton"});
        Tap("DrawerHandle");
        world_.StepSeconds(DrawerBtn::kToggleSeconds + 0.1);
        ExpectControlsInside("open drawer", {"Colour0", "DrawerHandle"});
        Tap("ZoomButton");
        world_.StepSeconds(0.6);
        ExpectControlsInside("navigation mode", {"ZoomSlider", "ExitNavButton"});
        Tap("ExitNavButton");
        world_.StepSeconds(0.6);
        for (const char* dialog : {"PatternErrorDialog", "PatternConfirmation"}) {
            // The dialogs are still inactive, so Named would not find them; the search goes
            // through all the world's objects instead. Each is switched off after its check so
            // that it does not count in the next one's sweep.
            GameObject* panel = nullptr;
            for (const auto& object : world_.objects()) {
                if (object != nullptr && object->name() == dialog) panel = object.get();
            }
            ASSERT_NE(panel, nullptr) << dialog;
            panel->SetActive(true);
            // Comparing with a std::string compares the text; two const char pointers would
            // compare addresses.
            ExpectControlsInside(dialog, {dialog == std::string("PatternErrorDialog") ? "ErrorCloseButton"
                                                                                      : "ConfirmationCloseButton"});
            panel->SetActive(false);
        }
    }
};

TEST_P(SafeAreaTest, EveryControlOfEverySceneLiesInsideTheSafeArea) {
    Menu();
    // The island's landscape and the pegboard are made for landscape screens only.
    if (Landscape(GetParam())) IslandAndBuilder();
}

// Eight landscape cases run the whole walk; the two portrait ones, 768x1024 and 1080x2400, stop
// after the menu.
INSTANTIATE_TEST_SUITE_P(Screens, SafeAreaTest,
                         ::testing::Values(ScreenCase{1024, 768, 0}, ScreenCase{1024, 768, 80},
                                           ScreenCase{1280, 800, 0}, ScreenCase{1280, 800, 60},
                                           ScreenCase{1920, 1080, 40}, ScreenCase{2400, 1080, 0},
                                           ScreenCase{2400, 1080, 80}, ScreenCase{2520, 1080, 80},
                                           ScreenCase{768, 1024, 0}, ScreenCase{1080, 2400, 80}),
                         CaseName);

}  // namespace
}  // namespace kivo
