#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/assets/asset_loader.h"
#include "engine/assets/load_queue.h"
#include "engine/device/screen.h"
#include "engine/io/paths.h"

#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/ui/rect_transform.h"
#include "game/builder/drawer_btn.h"
#include "game/builder/manage_colours.h"
#include "game/builder/pearl_interaction.h"
#include "tests/game/builder/builder_fixture.h"
#include "tests/game/builder/touch_driver.h"

namespace kivo {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Bead input in the real builder scene on a 5 × 3 board, once the board has landed.
class PearlSceneTest : public test::BuilderFixture {
protected:
    static constexpr int kColumns = 5;

    void OpenGrid() {
        const std::vector<Vec2> svg = Grid(kColumns, 3);
        AddBoard("grid", test::CircleSvg(svg));
        for (const Vec2& point : svg) pegs_.push_back(BoardPosition(point));
        OpenBoard("grid.svg");
        StepUntilReady(6.0);
    }

    PearlInteraction& Beads() const { return *PearlInteraction::Instance(); }
    Vec2 PegAt(int column, int row) const { return pegs_.at(static_cast<std::size_t>(row * kColumns + column)); }
    Vec3 WorldOf(Vec2 peg) const { return Beads().pearlParent->TransformPoint(Vec3(peg, 0.0f)); }
    Vec2 DragPointFor(Vec2 peg) const {
        return Vec2(Camera::main()->WorldToScreenPoint(WorldOf(peg) + Beads().offset));
    }
    Vec2 ButtonPoint(int colour) const {
        return Vec2(ManageColours::Instance()->btnList.at(static_cast<std::size_t>(colour))->transform().position());
    }
    Color32 BeadColour(int index) const {
        const GameObject& bead = *Beads().pearlPool.at(static_cast<std::size_t>(index));
        return bead.transform().GetChild(0)->gameObject().GetComponent<MeshFilter>()->mesh()->colors32().at(0);
    }
    Color32 Palette(int colour) const { return Beads().pearlColors.at(static_cast<std::size_t>(colour)); }
    static Vec2 CentreOf(const Component& ui) {
        const std::array<Vec3, 4> corners = AsRectTransform(&ui.transform())->GetWorldCorners();
        return Vec2(corners[0] + corners[2]) * 0.5f;
    }

    // Pans the board, as navigation mode would, until the peg lies under the screen point.
    void PanPegUnder(Vec2 peg, Vec2 screenPoint) const {
        Camera& camera = *Camera::main();
        const float depth = -camera.transform().localPosition().z;
        const Vec3 under = camera.ScreenToWorldPoint({screenPoint.x, screenPoint.y, depth});
        Transform& root = *Beads().rootObj;
        root.SetPosition(root.position() + Vec3(Vec2(under - WorldOf(peg)), 0.0f));
    }
    static Vec2 CentreOf(const std::string& name) {
        return CentreOf(World::Current().Find(name)->transform());
    }

    // What the main camera draws in the next frame.
    std::size_t MainCameraItems() {
        passes_.clear();
        world_.Step();
        const auto main = std::find_if(passes_.begin(), passes_.end(),
                                       [](const test::DrawnPass& pass) { return pass.camera == Camera::main(); });
        return main != passes_.end() ? main->items : 0;
    }

    test::TouchDriver touch_{world_};
    std::vector<Vec2> pegs_;
};

TEST_F(PearlSceneTest, TapsSwipesAndPaletteDragsPlaceBeadsOnTheRealBoard) {
    OpenGrid();
    PearlInteraction& beads = Beads();
    ASSERT_EQ(beads.pearlPool.size(), pegs_.size());

    touch_.Tap(ScreenOf(PegAt(2, 0)));
    ASSERT_EQ(beads.curPearl, 1);
    EXPECT_EQ(Vec2(beads.pearlPool[0]->transform().localPosition()), PegAt(2, 0));
    EXPECT_EQ(BeadColour(0), Palette(0));

    // Starts 0.02 before the row, so that all five pegs are crossed by moves.
    std::vector<Vec2> row{ScreenOf(PegAt(0, 1) - Vec2(0.02f, 0.0f))};
    for (int column = 0; column < kColumns; ++column) row.push_back(ScreenOf(PegAt(column, 1)));
    touch_.Swipe(row);
    EXPECT_EQ(beads.curPearl, 1 + kColumns);

    // The tap used pool index 0 and the swipe 1 to 5, so the dragged bead is at index 6, which is
    // 1 + kColumns. It takes the colour of the button it was dragged from, not the selected colour
    // 0 the others have.
    touch_.Drag(ButtonPoint(3), DragPointFor(PegAt(4, 2)));
    ASSERT_EQ(beads.curPearl, 2 + kColumns);
    EXPECT_EQ(Vec2(beads.pearlPool[1 + kColumns]->transform().localPosition()), PegAt(4, 2));
    EXPECT_EQ(BeadColour(1 + kColumns), Palette(3));
    EXPECT_TRUE(beads.pegPoints.at(PegAt(4, 2)));
}

// Free beads rest in the pool where nothing shows them: only placed beads, and one drawn out of
// the palette, cost draws.
TEST_F(PearlSceneTest, OnlyPlacedAndDraggedBeadsAreDrawn) {
    OpenGrid();
    const std::size_t empty = MainCameraItems();
    constexpr std::size_t kItemsPerBead = 2;  // its body and its shadow

    touch_.Tap(ScreenOf(PegAt(2, 0)));
    EXPECT_EQ(MainCameraItems(), empty + kItemsPerBead);

    touch_.Down(ButtonPoint(1));
    touch_.Move(DragPointFor(PegAt(0, 0)));
    EXPECT_EQ(MainCameraItems(), empty + 2 * kItemsPerBead);
    touch_.Move(ButtonPoint(1));
    touch_.Up(ButtonPoint(1));
    EXPECT_EQ(MainCameraItems(), empty + kItemsPerBead) << "dropped on the palette, back in the pool";

    Beads().DeleteAll();
    EXPECT_EQ(MainCameraItems(), empty);
}

TEST_F(PearlSceneTest, TheDrawerHandleSlidesOpenAndATapClosesIt) {
    OpenGrid();
    DrawerBtn& handle = *FindObjectOfType<DrawerBtn>();
    Transform& drawer = *handle.transform().parent();
    const Vec2 grab = CentreOf(handle);
    touch_.Drag(grab, grab - Vec2(1000.0f, 0.0f), 20);
    EXPECT_FLOAT_EQ(drawer.localPosition().x, static_cast<float>(handle.openLimit));
    EXPECT_TRUE(handle.open);

    touch_.Tap(CentreOf(handle));
    world_.StepSeconds(0.7 + 2 * kFrame);
    EXPECT_FLOAT_EQ(drawer.localPosition().x, -94.0f);
    EXPECT_FALSE(handle.open);
}

// Closed, the palette is one column that scrolls; open, the drawer shows every colour at once,
// in columns filled from the top, and a colour of the farthest column still taps and drags.
TEST_F(PearlSceneTest, TheOpenDrawerShowsTheWholePaletteWhoseColoursTapAndDrag) {
    OpenGrid();
    const std::vector<Ref<GameObject>>& buttons = ManageColours::Instance()->btnList;
    ASSERT_GT(buttons.size(), 20u);
    const auto onScreen = [](const Ref<GameObject>& button) {
        const std::array<Vec3, 4> corners = AsRectTransform(&button->transform())->GetWorldCorners();
        return corners[0].x >= 0.0f && corners[0].y >= 0.0f && corners[2].x <= static_cast<float>(Screen::width()) &&
               corners[2].y <= static_cast<float>(Screen::height());
    };
    const float firstColumn = ButtonPoint(0).x;
    EXPECT_FALSE(onScreen(buttons.back())) << "closed, the last colours wait further down the column";
    EXPECT_FLOAT_EQ(ButtonPoint(static_cast<int>(buttons.size()) - 1).x, firstColumn);

    touch_.Tap(CentreOf("DrawerHandle"));
    world_.StepSeconds(DrawerBtn::kToggleSeconds + 2 * kFrame);
    for (const Ref<GameObject>& button : buttons) EXPECT_TRUE(onScreen(button)) << button->name();
    const int last = static_cast<int>(buttons.size()) - 1;
    EXPECT_GT(ButtonPoint(last).x, ButtonPoint(0).x + 300.0f) << "in a column of its own further out";
    EXPECT_NEAR(ButtonPoint(1).x, ButtonPoint(0).x, 0.5f) << "the first colours stay one under the other";
    EXPECT_LT(ButtonPoint(1).y, ButtonPoint(0).y);

    touch_.Tap(ButtonPoint(last));
    EXPECT_EQ(Beads().curMaterial, last);
    touch_.Drag(ButtonPoint(last - 1), DragPointFor(PegAt(1, 1)));
    ASSERT_EQ(Beads().curPearl, 1);
    EXPECT_EQ(BeadColour(0), Palette(last - 1));
}

// A touch that begins on a control is the control's, whatever lies behind it: a bead on the peg
// under the control is neither placed nor deleted, with the drawer closed or open.
TEST_F(PearlSceneTest, ATapOnAControlOverAPegNeitherPlacesNorDeletes) {
    struct Case {
        const char* control;
        bool drawerOpen;
        InputTypes mode;
    };
    const Case cases[] = {
        {"DrawerHandle", false, InputTypes::draw},   {"DrawerHandle", false, InputTypes::delete_},
        {"DrawerHandle", true, InputTypes::draw},    {"Colour1", true, InputTypes::draw},
        {"Colour1", true, InputTypes::delete_},      {"DeleteAllButton", false, InputTypes::draw},
    };
    OpenGrid();
    PearlInteraction& beads = Beads();
    DrawerBtn& handle = *FindObjectOfType<DrawerBtn>();
    const Vec2 peg = PegAt(2, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + (c.drawerOpen ? ", drawer open" : "") +
                     (c.mode == InputTypes::delete_ ? ", delete mode" : ""));
        if (handle.open != c.drawerOpen) {
            touch_.Tap(CentreOf(handle));
            world_.StepSeconds(0.8);
        }
        ASSERT_EQ(handle.open, c.drawerOpen);
        if (c.mode == InputTypes::delete_) {
            beads.StartCoroutine(beads.AutoPopulate({peg}, {0}));
            beads.SetInputType(InputTypes::delete_);
        }
        const std::int32_t before = beads.curPearl;
        PanPegUnder(peg, CentreOf(c.control));

        touch_.Tap(CentreOf(c.control));
        world_.StepFrames(2);

        EXPECT_EQ(beads.curPearl, before);
        EXPECT_EQ(beads.pegPoints.at(peg), c.mode == InputTypes::delete_);
        beads.SetInputType(InputTypes::draw);
        beads.DeleteAll();
        world_.StepSeconds(0.6);
    }
}

// A finger that went down while the board was still landing keeps off the board after it has
// landed: its moves swipe nothing and its lift is no tap.
TEST_F(PearlSceneTest, ATouchThatBeganWhileBeadInputWasOffNeverActs) {
    const std::vector<Vec2> svg = Grid(kColumns, 3);
    AddBoard("grid", test::CircleSvg(svg));
    for (const Vec2& point : svg) pegs_.push_back(BoardPosition(point));
    OpenBoard("grid.svg");
    StepUntilBuilt();
    ASSERT_FALSE(Beads().ready());
    touch_.Down(ScreenOf(PegAt(0, 1)));
    StepUntilReady();
    for (int column = 1; column < kColumns; ++column) touch_.Move(ScreenOf(PegAt(column, 1)));
    touch_.Up(ScreenOf(PegAt(kColumns - 1, 1)));
    EXPECT_EQ(Beads().curPearl, 0);

    touch_.Tap(ScreenOf(PegAt(0, 1)));
    EXPECT_EQ(Beads().curPearl, 1) << "the next touch counts";
}

// A saved board asked for as the scene opens waits for the pool, then comes back at once.
TEST_F(PearlSceneTest, ARestoreStartedAtSceneStartWaitsForThePool) {
    const std::vector<Vec2> svg = Grid(kColumns, 3);
    AddBoard("grid", test::CircleSvg(svg));
    // Delays loads by five frames, so that after the single step below the pool is still empty and
    // the restore really has to wait.
    world_.Service<LoadQueue>().SetLatencyFrames(5);
    OpenBoard("grid.svg");
    world_.Step();
    PearlInteraction& beads = Beads();
    ASSERT_TRUE(beads.pearlPool.empty()) << "the pegs are still loading";
    // Indices 0 and 7 are column 0 of row 0 and column 2 of row 1.
    const std::vector<Vec2> saved{BoardPosition(svg[0]), BoardPosition(svg[7])};
    beads.StartCoroutine(beads.AutoPopulate(saved, {1, 2}));
    StepUntilBuilt();
    // One more frame gives the waiting coroutine a chance to resume once the pool is there.
    world_.Step();
    ASSERT_EQ(beads.curPearl, 2);
    EXPECT_EQ(beads.pearlPool[0]->transform().localPosition(), Vec3(saved[0], 0.0f));
    EXPECT_EQ(BeadColour(1), Palette(2));
    int beadSounds = 0;
    // Adds up all four bead sounds, since a placement could have played any one of them.
    for (int i = 0; i < 4; ++i) beadSounds += Starts("bead_" + std::to_string(i));
    EXPECT_EQ(beadSounds, 0);
}

// Swipes on the square board the game ships (15 × 15 pegs), with real touches, on the default
// screen whatever an earlier test in the process set.
class PearlSwipeTest : public test::BuilderFixture {
protected:
    PearlSwipeTest() {
        Screen::SetSize(1280, 800);
        EXPECT_TRUE(loader_.catalog().LoadFile(std::string(KIVO_CONTENT_DIR) + "/catalog.json").Ok());
        SetStreamingAssetsPath(std::string(KIVO_CONTENT_DIR) + "/StreamingAssets");
        OpenBoard("firkant.svg");
        StepUntilReady();
        for (GameObject* target : PegTargets()) pegs_.push_back(Vec2(target->transform().localPosition()));
    }

    static PearlInteraction& Beads() { return *PearlInteraction::Instance(); }
    // The board point under a screen point.
    static Vec2 BoardUnder(Vec2 screen) {
        Camera& camera = *Camera::main();
        const Vec3 world = camera.ScreenToWorldPoint({screen.x, screen.y, -camera.transform().localPosition().z});
        return Vec2(Beads().pearlParent->InverseTransformPoint(world));
    }
    Vec2 NearestPeg(Vec2 board) const {
        return *std::min_element(pegs_.begin(), pegs_.end(), [board](Vec2 a, Vec2 b) {
            return glm::distance(a, board) < glm::distance(b, board);
        });
    }
    // The pegs of the board's middle row, in the order they show from left to right.
    std::vector<Vec2> MiddleRow() const {
        const Vec2 middle = NearestPeg(BoardUnder(Vec2(Screen::width() * 0.4f, Screen::height() * 0.5f)));
        std::vector<Vec2> row;
        for (const Vec2& peg : pegs_) {
            if (std::abs(peg.y - middle.y) < 1e-4f) row.push_back(peg);
        }
        std::sort(row.begin(), row.end(), [](Vec2 a, Vec2 b) { return ScreenOf(a).x < ScreenOf(b).x; });
        return row;
    }
    std::vector<Vec2> Placed() const {
        std::vector<Vec2> placed;
        for (const Ref<GameObject>& bead : Beads().GetPearlObjects()) placed.push_back(Vec2(bead->transform().localPosition()));
        return placed;
    }
    // Back to an empty board in draw mode, without waiting for delete-all's own return.
    void Empty() {
        Beads().DeleteAll();
        Beads().SetInputType(InputTypes::draw);
    }

    test::TouchDriver touch_{world_};
    std::vector<Vec2> pegs_;
};

// The finger rests beside a peg, towards the middle of the screen or away from it, at points
// where the cast reaches several pegs: the bead lands on the peg nearest the finger.
TEST_F(PearlSwipeTest, ASwipedBeadLandsOnThePegNearestTheFinger) {
    const Vec2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
    int checked = 0;
    for (std::size_t i = 0; i < pegs_.size(); i += 13) {
        const Vec2 peg = ScreenOf(pegs_[i]);
        for (const float towardsCentre : {0.4f, -0.4f}) {
            SCOPED_TRACE("peg " + std::to_string(i) + (towardsCentre > 0 ? ", towards the centre" : ", outwards"));
            const Vec2 pitch = ScreenOf(pegs_[i] + Vec2(0.044f, 0.0f)) - peg;
            const Vec2 finger = peg + glm::normalize(centre - peg) * glm::length(pitch) * towardsCentre;
            touch_.Down(finger + Vec2(0.0f, 2.0f));
            touch_.Move(finger);
            touch_.Up(finger);
            ASSERT_EQ(Placed().size(), 1u);
            EXPECT_EQ(Placed()[0], NearestPeg(BoardUnder(finger)));
            Empty();
            ++checked;
        }
    }
    EXPECT_GE(checked, 30);
}

// At 30 frames a second a fast finger crosses two or three pegs between frames: every peg of
// the row fills, in the order crossed, the one the swipe began on first.
TEST_F(PearlSwipeTest, AFastSwipeAt30FramesASecondLeavesNoHole) {
    world_.SetFixedStep(1.0 / 30.0);
    const std::vector<Vec2> row = MiddleRow();
    ASSERT_EQ(row.size(), 15u);
    const Vec2 from = ScreenOf(row.front());
    const Vec2 to = ScreenOf(row.back());
    for (const float pixelsPerSecond : {600.0f, 1500.0f, 3000.0f}) {
        SCOPED_TRACE(std::to_string(pixelsPerSecond) + " pixels a second");
        const int frames = static_cast<int>(std::ceil(glm::distance(from, to) / pixelsPerSecond * 30.0f));
        touch_.Drag(from, to, frames);
        EXPECT_EQ(Placed(), row);
        Empty();
        touch_.Drag(to, from, frames);
        EXPECT_EQ(Placed(), std::vector<Vec2>(row.rbegin(), row.rend())) << "back the other way";
        Empty();
    }
}

}  // namespace
}  // namespace kivo
