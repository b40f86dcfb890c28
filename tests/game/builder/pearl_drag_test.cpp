#include <gtest/gtest.h>

#include "game/builder/board_frame.h"
#include "game/builder/pearl_interaction.h"
#include "tests/game/builder/pearl_fixture.h"

namespace kivo {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class PearlDragTest : public test::PearlFixture {
protected:
    // A finger that picks up a bead at a colour button, carries it in steps to the point and
    // lifts there.
    void DragFromButton(int colour, Vec2 to) { touch_.Drag(ButtonPoint(colour), to); }
    // Turns the camera until the point a bead is dragged to for the peg lies that far from the
    // right edge.
    void ShowDropPointAt(Vec2 peg, float edgeDistance) {
        Vec3 camera = camera_->transform().localPosition();
        while (DragPointFor(peg).x < 1024.0f - edgeDistance) {
            camera.x -= 0.001f;
            camera_->transform().SetLocalPosition(camera);
        }
    }
    bool Puffed() const {
        FXManager* fx = FXManager::Instance();
        return fx != nullptr && fx->puff && fx->puff->isPlaying();
    }
};

TEST_F(PearlDragTest, ABeadDraggedOntoAFreePegLandsThereInItsPickUpColour) {
    const Vec2 peg = PegAt(2, 2);
    const Vec2 from = ButtonPoint(2);
    Down(from);
    EXPECT_EQ(pearl_->assignment, pearl_->pearlPool[0]);
    EXPECT_EQ(pearl_->curMaterial, 2);
    EXPECT_TRUE(scrollRect_->vertical);
    const Vec2 over = DragPointFor(peg);
    for (int step = 1; step <= 8; ++step) Move(glm::mix(from, over, static_cast<float>(step) / 8.0f));
    EXPECT_FALSE(scrollRect_->vertical) << "the palette does not scroll while a finger drags";
    // Drawn up and to the left of the finger, just above the board.
    const Vec3 finger = camera_->ScreenToWorldPoint(Vec3(over, -kBuilderCameraStart.z));
    const Vec3 drawn = Bead(0).transform().position();
    EXPECT_NEAR(drawn.x, finger.x - 0.04f, 1e-4f);
    EXPECT_NEAR(drawn.y, finger.y + 0.04f, 1e-4f);
    EXPECT_FLOAT_EQ(drawn.z, -0.05f);
    EXPECT_EQ(pearl_->curPearl, 0) << "a dragged bead is not yet placed";

    Up(over);
    EXPECT_EQ(pearl_->curPearl, 1);
    EXPECT_TRUE(Occupied(peg));
    EXPECT_EQ(pearl_->assignment, nullptr);
    EXPECT_EQ(BeadColour(0), Colour(2));
    EXPECT_EQ(BeadSounds(), 1);
    EXPECT_FALSE(Puffed());
    world_.StepSeconds(0.5 + 2 * kFrame);
    EXPECT_EQ(BeadPosition(0), Vec3(peg, 0.0f));
    ExpectPoolInvariants();
}

// A drop on no free peg shows the puff and sends the bead back unplaced.
TEST_F(PearlDragTest, ABeadDroppedWhereNoFreePegIsGoesBackWithAPuff) {
    struct Case {
        const char* name;
        Vec2 board;
        bool overPalette;
    };
    const Vec2 taken = PegAt(4, 2);
    const Case cases[] = {
        {"an occupied peg", taken, false},
        {"far from every peg", PegAt(0, 0) - Vec2(0.2f, 0.2f), false},
        {"a free peg under the palette band", PegAt(3, 3), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TapPeg(taken);
        world_.StepSeconds(0.6);
        backend().ClearEvents();
        if (c.overPalette) {
            // Out over the board, then back into the band, where moves no longer count.
            ShowDropPointAt(c.board, 60.0f);
            const Vec2 from = ButtonPoint(1);
            Down(from);
            Move(from - Vec2(200.0f, 0.0f));
            Move(DragPointFor(c.board));
            Up(DragPointFor(c.board));
        } else {
            DragFromButton(1, DragPointFor(c.board));
        }

        EXPECT_EQ(pearl_->curPearl, 1);
        EXPECT_EQ(OccupiedCount(), 1);
        EXPECT_EQ(Starts("puffCloud"), 1);
        EXPECT_EQ(BeadSounds(), 0);
        EXPECT_EQ(BeadPosition(1), Vec3(0.0f));
        EXPECT_EQ(pearl_->assignment, nullptr);
        ExpectPoolInvariants();
    }
}

TEST_F(PearlDragTest, AColourButtonTapThatNeverLeavesTheBandSelectsTheColourAndPlacesNothing) {
    const Vec2 button = ButtonPoint(1);
    Down(button);
    Move(button + Vec2(10.0f, 3.0f));  // within the band: no drag
    Up(button + Vec2(10.0f, 3.0f));
    EXPECT_EQ(pearl_->curMaterial, 1);
    EXPECT_TRUE(Selected(1));
    EXPECT_EQ(pearl_->curPearl, 0);
    EXPECT_EQ(BeadPosition(0), Vec3(0.0f));
    EXPECT_FALSE(Puffed());

    // The pick-up ended with its finger: a later swipe places beads as usual.
    SwipeRow(0);
    EXPECT_EQ(pearl_->curPearl, kColumns);
    ExpectPoolInvariants();
}

TEST_F(PearlDragTest, OnAFullBoardAColourButtonPicksUpNoBead) {
    pearl_->StartCoroutine(pearl_->AutoPopulate([this] {
        std::vector<Vec2> pegs;
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) pegs.push_back(PegAt(column, row));
        }
        return pegs;
    }(), std::vector<std::int32_t>(kColumns * kRows, 0)));
    ASSERT_EQ(pearl_->curPearl, kColumns * kRows);
    Down(ButtonPoint(2));
    EXPECT_EQ(pearl_->assignment, nullptr);
    for (int step = 1; step <= 4; ++step) Move(ButtonPoint(2) - Vec2(60.0f * static_cast<float>(step), 0.0f));
    Up(ButtonPoint(2) - Vec2(240.0f, 0.0f));
    EXPECT_EQ(pearl_->curPearl, kColumns * kRows);
    EXPECT_FALSE(Puffed());
    ExpectPoolInvariants();
}

// A second finger that touches down takes the drag slot: the bead the first finger carried
// goes back to the pool at once, with the puff, instead of staying where it was drawn.
TEST_F(PearlDragTest, ASecondFingerSendsTheDraggedBeadBack) {
    const Vec2 from = ButtonPoint(0);
    Down(from, 0);
    Move(from - Vec2(200.0f, 0.0f), 0);
    Move(from - Vec2(300.0f, 0.0f), 0);
    ASSERT_NE(Bead(0).transform().localPosition(), Vec3(0.0f));
    Down(ScreenOf(PegAt(0, 4)), 1);
    EXPECT_EQ(pearl_->assignment, nullptr);
    EXPECT_EQ(BeadPosition(0), Vec3(0.0f));
    EXPECT_TRUE(Puffed());
    Up(from - Vec2(300.0f, 0.0f), 0);
    EXPECT_EQ(pearl_->curPearl, 0);
    Up(ScreenOf(PegAt(0, 4)), 1);
    EXPECT_EQ(pearl_->curPearl, 1) << "the second finger's tap places a bead";
    EXPECT_TRUE(Occupied(PegAt(0, 4)));
    ExpectPoolInvariants();
}

// Delete-all sends the dragged bead back with every other: dropping it afterwards would count
// a bead that is no longer next in the pool.
TEST_F(PearlDragTest, DeleteAllDuringADragEndsTheDrag) {
    TapPeg(PegAt(0, 0));
    TapPeg(PegAt(1, 0));
    const Vec2 from = ButtonPoint(0);
    Down(from);
    Move(from - Vec2(200.0f, 0.0f));
    pearl_->SetInputType(InputTypes::deleteAll);
    const Vec2 over = DragPointFor(PegAt(3, 2));
    Move(over);
    Up(over);
    EXPECT_EQ(pearl_->curPearl, 0);
    ExpectPoolInvariants();
}

TEST_F(PearlDragTest, DraggingTheDrawerHandleSlidesItAndATapToggles) {
    const Vec2 grab = ScreenOf(*handle_);
    Down(grab);
    EXPECT_EQ(pearl_->drawerAssignment, handle_);
    for (int step = 1; step <= 20; ++step) Move(grab - Vec2(50.0f * static_cast<float>(step), 0.0f));
    EXPECT_FLOAT_EQ(drawer_->localPosition().x, static_cast<float>(handle_->openLimit));
    EXPECT_TRUE(handle_->open);
    Up(grab - Vec2(1000.0f, 0.0f));
    EXPECT_EQ(pearl_->drawerAssignment, nullptr);
    EXPECT_EQ(pearl_->curPearl, 0);

    Tap(ScreenOf(*handle_));
    EXPECT_FALSE(handle_->open);
    world_.StepSeconds(0.7 + 2 * kFrame);
    EXPECT_EQ(drawer_->localPosition(), Vec3(static_cast<float>(handle_->closedLimit), DrawerBtn::kRestY, 0.0f));
}

}  // namespace
}  // namespace kivo
