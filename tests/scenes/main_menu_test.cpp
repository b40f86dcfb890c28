#include "scenes/main_menu.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/device/application.h"
#include "engine/device/screen.h"
#include "engine/input/input_system.h"
#include "engine/io/date_time.h"
#include "engine/io/files.h"
#include "engine/math/rotation.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/audio/audio_manager.h"
#include "game/audio/mute.h"
#include "game/builder/board_frame.h"
#include "game/builder/position_key.h"
#include "game/finishing/populate_gallery.h"
#include "game/finishing/simple_data_stream.h"
#include "game/frame/public_static_vars.h"
#include "game/menu/main_menu_controller.h"
#include "game/menu/spin_gallery.h"
#include "game/progress/game_state.h"
#include "scenes/menu_boards.h"
#include "scenes/menu_islands.h"
#include "scenes/scene_registry.h"
#include "scenes/startup.h"
#include "scenes/ui_art.h"
#include "tests/game/builder/builder_fixture.h"
#include "tests/game/builder/touch_driver.h"

namespace kivo {
namespace {

// The real menu scene over two of the free boards written into the content folder (the others
// are missing), with the kept objects and the real builder.
class MainMenuSceneTest : public test::BuilderFixture {
protected:
    MainMenuSceneTest() {
        SetPersistentDataPath(data_.path());
        world_.scenes().Register(kMainMenuScene, BuildMainMenuScene);
        // The two boards differ in peg count, 25 against 9, so that their meshes can be told apart
        // by size.
        AddBoard("stjerne", test::CircleSvg(Grid(5, 5)));
        AddBoard("rund", test::CircleSvg(Grid(3, 3)));
    }
    // Runs before the base class is torn down, so the path is cleared while its folder still
    // exists.
    ~MainMenuSceneTest() override { SetPersistentDataPath({}); }

    // Through the loading screen, as the game opens it, until the menu takes touches.
    void OpenMenuReady() {
        sceneLoader_->LoadLevel(kMainMenuScene);
        StepUntilOverlayGone();
        world_.StepSeconds(MainMenuController::kSwitchSeconds + 0.1);
    }
    Vec2 OnScreen(std::string_view name) const {
        const GameObject& object = *Named(name);
        const Collider& collider = *object.GetComponent<Collider>();
        return Vec2(Camera::main()->WorldToScreenPoint(object.transform().TransformPoint(collider.center())));
    }
    int LookVertices(std::string_view board) const {
        Transform* look = Named(board)->transform().Find("Look");
        return look == nullptr ? 0 : look->gameObject().GetComponent<MeshFilter>()->sharedMesh()->vertexCount();
    }

    // A member and not a local, so it is capturing before any test body opens the scene and
    // catches the lines logged while the boards are built.
    LogCapture log_;
};

TEST_F(MainMenuSceneTest, IslandsAndBoardsAreTappableByTheirNames) {
    Open(kMainMenuScene);
    world_.Step();
    for (std::string_view island : kIslandNames) {
        GameObject* object = Named(island);
        ASSERT_NE(object, nullptr) << island;
        EXPECT_EQ(object->layer(), kMenuIslandLayer) << island;
        EXPECT_NE(object->GetComponent<SphereCollider>(), nullptr) << island;
        Transform* ring = object->transform().Find("ProgressRing");
        ASSERT_NE(ring, nullptr) << island;
        EXPECT_EQ(ring->parent()->gameObject().name(), island) << "a ring knows its island by its parent's name";
    }
    for (std::string_view board : kRingBoards) {
        GameObject* object = Named(board);
        ASSERT_NE(object, nullptr) << board;
        EXPECT_EQ(object->layer(), kMenuBoardLayer) << board;
        const BoxCollider* collider = object->GetComponent<BoxCollider>();
        ASSERT_NE(collider, nullptr) << board;
        // A box without width would exist but leave a tap nothing to hit.
        EXPECT_GT(collider->size().x, 0.0f) << board;
    }
    EXPECT_EQ(Named("newPlanet")->layer(), kMenuPieceLayer) << "a tap on the planet hits it, not a piece behind";
}

TEST_F(MainMenuSceneTest, EachBoardOnTheRingIsBuiltFromItsOwnLayout) {
    Open(kMainMenuScene);
    world_.Step();
    // The plate and one peg mesh per peg: the five-by-five board is larger than the three-by-three.
    EXPECT_GT(LookVertices("stjerne"), LookVertices("rund"));
    // Nine pegs account for 234 vertices; strictly more means that the plate is in the mesh as
    // well.
    EXPECT_GT(LookVertices("rund"), 9 * 26);
    // A board without its files keeps a plain plate, still tappable, and says why once.
    EXPECT_EQ(LookVertices("pony"), 25);
    int ponyLines = 0;
    // Each comparison adds 0 or 1, so an entry counts once however often it names the file.
    for (const LogEntry& entry : log_.Entries()) ponyLines += entry.message.find("pony.svg") != std::string::npos;
    EXPECT_EQ(ponyLines, 1);
}

TEST_F(MainMenuSceneTest, TheButtonsScriptsUseAreThere) {
    Open(kMainMenuScene);
    world_.Step();
    for (const char* name :
         {"OpenGalleryButton", "CloseGalleryButton", "NextPearls", "PrevPearls", "MuteButton", "CloseInspectionButton",
          "PhotoButton", "LightButton", "DeleteButton", "DeleteConfirmButton"}) {
        GameObject* object = Named(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_NE(object->GetComponent<Button>(), nullptr) << name;
    }
    EXPECT_NE(Named("targetPlacer"), nullptr);
    EXPECT_EQ(FindObjectOfType<PopulateGallery>()->markers.size(), 10u);
}

// The chosen field points at the static that the tap should fill. The cases are created before any
// test runs, so the address is kept and the value is read only after the tap.
struct TapCase {
    const char* object;
    const char* scene;
    const std::string* chosen;
    const char* expected;
};

class MainMenuTapTest : public MainMenuSceneTest, public ::testing::WithParamInterface<TapCase> {};

// A tap on a board or an island where the camera shows it, once the entry's zoom is over.
TEST_P(MainMenuTapTest, ATapOpensWhatItHits) {
    const TapCase& tap = GetParam();
    OpenMenuReady();
    TapAt(OnScreen(tap.object));
    // The scene is awaited first and the choice read afterwards. A tap on stjerne must leave
    // "stjerne.svg", file ending included, while an island leaves its bare name.
    StepUntil([&] { return IsLoaded(tap.scene); }, 5.0);
    EXPECT_EQ(*tap.chosen, tap.expected);
}

// The object's name becomes the end of the test's name, so it must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Taps, MainMenuTapTest,
                         ::testing::Values(TapCase{"stjerne", kBuilderScene, &PublicStaticVars::pegBoardName,
                                                   "stjerne.svg"},
                                           TapCase{"Cloud", "Island", &PublicStaticVars::island, "Cloud"}),
                         [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.object); });

// Both strings are prefixes of object names: "Summer" is joined with "Planet" and with
// "Background".
struct SeasonCase {
    int month;
    const char* shown;
    const char* hidden;
};

class MainMenuSeasonTest : public MainMenuSceneTest, public ::testing::WithParamInterface<SeasonCase> {
protected:
    // The time source is global, so it is reset here to keep the fixed month out of later tests.
    ~MainMenuSeasonTest() override { SetNowSource({}); }
};

// The season's planet and sky, and the other season's hidden.
TEST_P(MainMenuSeasonTest, TheMonthPicksThePlanetAndTheSky) {
    const SeasonCase& season = GetParam();
    // Set before the scene opens, so that the menu is built under this date. The month is copied
    // into the lambda, which is called later.
    SetNowSource([month = season.month] { return DateTime{2026, month, 15, 10, 0, 0, 0}; });
    Open(kMainMenuScene);
    world_.Step();
    // The std::string type matters: season.shown is a plain pointer, and adding a second one to it
    // would not compile.
    for (const std::string kind : {"Planet", "Background"}) {
        EXPECT_TRUE(Named(season.shown + kind)->activeSelf()) << season.shown << kind;
        EXPECT_FALSE(Named(season.hidden + kind)->activeSelf()) << season.hidden << kind;
    }
}

INSTANTIATE_TEST_SUITE_P(Months, MainMenuSeasonTest,
                         ::testing::Values(SeasonCase{6, "Summer", "Winter"}, SeasonCase{12, "Winter", "Summer"}),
                         [](const ::testing::TestParamInfo<SeasonCase>& info) {
                             return std::string(info.param.shown);
                         });

// Where a collider shows on the screen: a sphere as a circle, a box as the rectangle round its
// corners.
struct ScreenCircle {
    Vec2 centre;
    float radius;
};
struct ScreenRect {
    Vec2 low;
    Vec2 high;
};

ScreenCircle ShownAt(const SphereCollider& sphere) {
    const Camera& camera = *Camera::main();
    const Transform& transform = sphere.transform();
    const Vec3 centre = transform.TransformPoint(sphere.center());
    // Steps one radius along the camera's right, so the offset runs sideways in view and its
    // projected length is the radius in pixels. Only the x scale is used, which presumes a
    // uniformly scaled sphere: radius 0.5 at scale 2 steps 1 unit.
    const Vec3 edge = centre + camera.transform().right() * (sphere.radius() * transform.lossyScale().x);
    const Vec2 screenCentre(camera.WorldToScreenPoint(centre));
    return {screenCentre, glm::length(Vec2(camera.WorldToScreenPoint(edge)) - screenCentre)};
}

ScreenRect ShownAt(const BoxCollider& box) {
    // Starts inside out, so the first corner sets both low and high.
    ScreenRect rect{Vec2(1e9f), Vec2(-1e9f)};
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the index pick the signs: corner 5 is binary 101 and gives (0.5, -0.5,
        // 0.5), which for a box of size (2, 4, 6) is the offset (1, -2, 3).
        const Vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
        const Vec2 point(Camera::main()->WorldToScreenPoint(box.transform().TransformPoint(box.center() + sign * box.size())));
        rect.low = glm::min(rect.low, point);
        rect.high = glm::max(rect.high, point);
    }
    return rect;
}

bool Overlap(const ScreenCircle& circle, const ScreenRect& rect) {
    // Clamping the centre gives the nearest point of the rectangle. A circle at (10, 10) with
    // radius 5 overlaps a rectangle starting at x 14, 4 away, but not one starting at x 15, since
    // touching does not count. A centre inside gives distance 0.
    return glm::length(glm::clamp(circle.centre, rect.low, rect.high) - circle.centre) < circle.radius;
}

// At rest, on a wide screen and a 4:3 one: every island shows whole enough to be tapped where the
// scripts tap it, the gallery's pick there finds that island and nothing else, and no board's
// collider (which the pick tries first, wherever it stands) reaches over an island.
class MainMenuRestTest : public MainMenuSceneTest, public ::testing::WithParamInterface<Vec2> {};

TEST_P(MainMenuRestTest, EachIslandStandsClearAndTappable) {
    const Vec2 screen = GetParam();
    // Replaces the fixture's size before the menu opens, so the entry and every projection below
    // use the same screen.
    Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    OpenMenuReady();
    SpinGallery& gallery = *FindObjectOfType<SpinGallery>();
    gallery.uiNav = nullptr;  // the pick only, no island loaded
    for (std::string_view island : kIslandNames) {
        const ScreenCircle circle = ShownAt(*Named(island)->GetComponent<SphereCollider>());
        // Sideways the whole circle must fit, but vertically only its centre: at width 1024 a
        // circle at x 1000 with radius 30 fails, because it reaches 1030.
        EXPECT_TRUE(circle.centre.x - circle.radius >= 0.0f && circle.centre.x + circle.radius <= screen.x &&
                    circle.centre.y >= 0.0f && circle.centre.y <= screen.y)
            << island << " at " << circle.centre.x << ", " << circle.centre.y;
        // Unlocked on every round, so that no pick depends on the state the one before it left.
        gallery.ToggleInputLock(false);
        gallery.SelectItem(circle.centre);
        // Asserted, because the next line dereferences the object.
        ASSERT_NE(gallery.hit.gameObject(), nullptr) << island;
        EXPECT_EQ(gallery.hit.gameObject()->name(), island);
        for (std::string_view board : kRingBoards) {
            // The rectangle encloses the projected box, so a tilted board is judged by more than
            // its outline and the check errs towards reporting an overlap.
            EXPECT_FALSE(Overlap(circle, ShownAt(*Named(board)->GetComponent<BoxCollider>())))
                << board << " reaches over " << island;
        }
    }
}

// The casts drop the decimals, because a point is not allowed in a test name; the cases end in
// 1280x800 and 1024x768.
INSTANTIATE_TEST_SUITE_P(Screens, MainMenuRestTest, ::testing::Values(Vec2(1280.0f, 800.0f), Vec2(1024.0f, 768.0f)),
                         [](const ::testing::TestParamInfo<Vec2>& info) {
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

// A full page of pieces as the writer stores them: beads a peg apart round the board centre,
// offset back onto it, each piece a little larger than the one before.
class MainMenuGalleryTest : public MainMenuSceneTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateDirectory(data_.path() + "/Pearls").Ok());
        const Vec2 centre = BoardPosition(kCentre);
        for (int k = 0; k < PopulateGallery::kPageSize; ++k) {
            SimpleData piece;
            const int across = 5 + 2 * k;
            for (const Vec2& peg : Grid(across, across)) {
                piece.pos.push_back({peg.x * kBuilderScaleFactor, peg.y * kBuilderScaleFactor, 0.0f});
                piece.colors.push_back({200, static_cast<std::uint8_t>(20 * k), 60, 255});
            }
            piece.offsetX = -centre.x;
            piece.offsetY = -centre.y;
            const std::string name = "/Pearls/2024010" + std::to_string(k) + "_120000.bytes";
            ASSERT_TRUE(WriteAllBytes(data_.path() + name, WriteSimpleDataStream(piece).value).Ok());
        }
        OpenMenuReady();
        TapUi("OpenGalleryButton");
        world_.StepSeconds(MainMenuController::kSwitchSeconds + 0.5);
    }
    // The middle of the piece's picture, in the world.
    static Vec3 PictureCentre(const GameObject& piece) {
        const Transform& combined = *piece.transform().Find("CombinedPearls");
        return combined.TransformPoint(combined.gameObject().GetComponent<MeshFilter>()->sharedMesh()->bounds().Center());
    }
};

// Wherever a spin has taken the sphere, each piece on the half towards the camera shows its
// picture to the camera, and a tap on the middle of the picture picks that piece.
TEST_F(MainMenuGalleryTest, EachPieceOnTheFrontHalfFacesTheCameraAndIsPicked) {
    PopulateGallery& gallery = *FindObjectOfType<PopulateGallery>();
    SpinGallery& spin = *FindObjectOfType<SpinGallery>();
    spin.pearlSelection = nullptr;  // the pick only, no inspection
    ASSERT_EQ(gallery.pearlList.size(), 10u);
    Rigidbody& sphere = *spin.gallerySphere;
    const Transform& camera = Camera::main()->transform();
    for (const Vec3 spinDegrees : {Vec3(0.0f), Vec3(0.0f, 70.0f, 0.0f), Vec3(0.0f, -110.0f, 0.0f), Vec3(45.0f, 0.0f, 0.0f),
                                   Vec3(-40.0f, 160.0f, 0.0f), Vec3(0.0f, 180.0f, 30.0f)}) {
        SCOPED_TRACE(testing::Message() << "spun by " << spinDegrees.x << ", " << spinDegrees.y << ", " << spinDegrees.z);
        sphere.transform().SetRotation(Euler(spinDegrees) * sphere.transform().rotation());
        sphere.angularVelocity = Vec3(0.0f);
        world_.StepFrames(2);
        const Vec3 planet = sphere.transform().position();
        int front = 0;
        for (const Ref<GameObject>& piece : gallery.pearlList) {
            const Vec3 centre = PictureCentre(*piece);
            const Vec3 toCamera = glm::normalize(camera.position() - centre);
            if (glm::dot(centre - planet, camera.position() - planet) <= 0.0f) continue;
            ++front;
            const float degrees = glm::degrees(std::acos(std::min(glm::dot(-piece->transform().forward(), toCamera), 1.0f)));
            EXPECT_LT(degrees, 2.0f) << piece->name() << " " << gallery.pearlList.size();
            spin.ToggleInputLock(false);
            spin.SelectItem(Vec2(Camera::main()->WorldToScreenPoint(centre)));
            EXPECT_EQ(spin.hit.gameObject(), piece.Get())
                << "the tap on the piece at place " << piece->transform().parent()->gameObject().name() << " hit "
                << (spin.hit.gameObject() ? spin.hit.gameObject()->name() + " under " + spin.hit.transform()->parent()->gameObject().name() : "nothing");
        }
        EXPECT_GE(front, 3);
    }
}

// The mute button as the menu wires it: each tap toggles the sound once, stores the choice and
// shows it, so that a stored mute can be undone from the menu.
TEST_F(MainMenuSceneTest, EachTapOnTheMuteButtonTogglesTheSoundOnce) {
    struct Case {
        std::optional<int> stored;
        std::vector<bool> mutedAfterEachTap;
    };
    for (const Case& c : {Case{std::nullopt, {true, false}}, Case{1, {false, true}}}) {
        SCOPED_TRACE(c.stored ? "stored muted" : "nothing stored");
        audio_->Mute = false;
        store_.DeleteAll();
        if (c.stored) store_.SetInt("Mute", *c.stored);
        OpenMenuReady();
        for (const bool muted : c.mutedAfterEachTap) {
            TapUi("MuteButton");
            world_.StepSeconds(Mute::kLockSeconds + 0.1);
            EXPECT_EQ(audio_->Mute, muted);
            EXPECT_EQ(store_.GetInt("Mute", -1), muted ? 1 : 0);
            EXPECT_EQ(Named("MuteButton")->GetComponent<Image>()->sprite()->name(),
                      muted ? UiSprites::kMuteOn : UiSprites::kMuteOff);
        }
    }
}

// A grayscale pattern opened from an island and left with the builder's back button is not made:
// a free board's piece that comes in later does not complete it.
TEST_F(MainMenuSceneTest, AGrayscalePatternLeftWithTheBackButtonIsNotCompletedByALaterPiece) {
    const Vec2 peg = BoardPosition(kCentre);
    AddPattern("Gray", "stjerne.svg@RGBA(200, 40, 40, 255);@" + PositionKey(peg.x, peg.y) + "*RGBA(200, 40, 40, 255)");
    auto pattern = std::make_shared<SelectablePatternState>();
    pattern->unlocked = true;
    pattern->useGreyScaleBuilder = true;
    PublicStaticVars::grayScalePatternFromIsland = pattern;
    OpenPattern("Gray", true, "Traffic");
    StepUntilReady();
    TapUi("BackButton");
    StepUntil([&] { return IsLoaded("Island"); }, 5.0);

    // A free board ironed: its finish brings the menu up on the new piece.
    PublicStaticVars::returningFromBuilder = true;
    sceneLoader_->LoadLevel(kMainMenuScene);
    StepUntilOverlayGone();
    EXPECT_FALSE(pattern->completed);
    EXPECT_EQ(PublicStaticVars::grayScalePatternFromIsland, nullptr);
}

// The menu view is the root, where the key quits; behind the loading screen it does nothing.
TEST_F(MainMenuSceneTest, TheBackKeyQuitsAtTheMenusRootButNotBehindTheLoadingScreen) {
    sceneLoader_->LoadLevel(kMainMenuScene);
    StepUntil([&] { return IsLoaded(kMainMenuScene); }, 5.0);
    PressBack();
    EXPECT_FALSE(Application::isQuitRequested());
    StepUntilOverlayGone();
    world_.StepSeconds(MainMenuController::kSwitchSeconds + 0.1);
    PressBack();
    EXPECT_TRUE(Application::isQuitRequested());
}

// Nothing is tapped: the start-up scene has to reach the menu by itself within the time limit and
// be unloaded once the loading screen has gone.
TEST_F(MainMenuSceneTest, TheGameStartsIntoTheMenu) {
    RegisterGameScenes(world_.scenes());
    Open(kStartupScene);
    StepUntil([&] { return IsLoaded(kMainMenuScene); }, 10.0);
    StepUntilOverlayGone();
    EXPECT_FALSE(IsLoaded(kStartupScene));
    EXPECT_NE(Named("Islands"), nullptr);
    EXPECT_NE(Named("stjerne"), nullptr);
}

}  // namespace
}  // namespace kivo
