#include "game/builder/pearl_interaction.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"
#include "game/builder/board_templates.h"
#include "scenes/ui_art.h"
#include "tests/game/builder/pearl_fixture.h"

namespace kivo {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class PearlInteractionTest : public test::PearlFixture {};

TEST_F(PearlInteractionTest, ATapDropsOneBeadOfTheSelectedColourAndASecondTapOnItDoesNothing) {
    pearl_->SetColor(1);
    const Vec2 peg = PegAt(2, 1);
    const Quat rest = Bead(0).transform().localRotation();
    TapPeg(peg);

    ASSERT_EQ(pearl_->curPearl, 1);
    EXPECT_TRUE(Occupied(peg));
    EXPECT_EQ(BeadColour(0), Colour(1));
    EXPECT_EQ(BeadSounds(), 1);
    // The bead falls the last bit onto its peg, tilted, and settles within half a second.
    EXPECT_LT(BeadPosition(0).z, -0.01f);
    EXPECT_GT(Angle(Bead(0).transform().localRotation(), rest), 1.0f);
    world_.StepSeconds(0.5 + 2 * kFrame);
    EXPECT_EQ(BeadPosition(0), Vec3(peg, 0.0f));
    EXPECT_LT(Angle(Bead(0).transform().localRotation(), rest), 0.01f);

    pearl_->SetColor(2);
    TapPeg(peg);
    EXPECT_EQ(pearl_->curPearl, 1);
    EXPECT_EQ(BeadColour(0), Colour(1)) << "an occupied peg is never recoloured by a tap";
    EXPECT_EQ(BeadSounds(), 1);
    ExpectPoolInvariants();
}

// Taps that cannot act change nothing and make no sound.
TEST_F(PearlInteractionTest, TapsThatCannotActAreIgnored) {
    struct Case {
        const char* name;
        std::function<void(PearlInteraction&)> arrange;
        Vec2 board;
    };
    const Vec2 peg = PegAt(3, 2);
    const Case cases[] = {
        {"a free peg in delete mode", [](PearlInteraction& p) { p.SetInputType(InputTypes::delete_); }, peg},
        {"while bead input is held off", [](PearlInteraction& p) { p.inputGate.Take(InputOffReason::dialog); }, peg},
        {"in ironing mode", [](PearlInteraction& p) { p.ironingMode = true; }, peg},
        {"farther than 0.0316 from every peg", [](PearlInteraction&) {}, PegAt(0, 2) - Vec2(0.033f, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(*pearl_);
        backend().ClearEvents();
        TapPeg(c.board);
        EXPECT_EQ(pearl_->curPearl, 0);
        EXPECT_EQ(OccupiedCount(), 0);
        EXPECT_EQ(BeadSounds(), 0);
        pearl_->inputGate.GiveBack(InputOffReason::dialog);
        pearl_->ironingMode = false;
        pearl_->SetInputType(InputTypes::draw);
    }
    TapPeg(PegAt(0, 2) - Vec2(0.03f, 0.0f));
    EXPECT_EQ(pearl_->curPearl, 1) << "just within the distance limit the nearest peg is taken";
    EXPECT_TRUE(Occupied(PegAt(0, 2)));
}

// The closed drawer covers the 94 units at the right edge; the band reaches 100. Above the
// drawer's handle, so that only the band stands between the finger and the board.
constexpr float kAboveTheHandle = 620.0f;

TEST_F(PearlInteractionTest, ATapOverThePaletteBandPlacesNothingEvenOverAPeg) {
    const Vec2 peg = PegAt(3, 2);
    ShowPegAt(peg, {1024.0f - 97.0f, kAboveTheHandle});
    TapPeg(peg);
    EXPECT_EQ(pearl_->curPearl, 0);
    EXPECT_FALSE(Occupied(peg));

    ShowPegAt(peg, {1024.0f - 103.0f, kAboveTheHandle});
    TapPeg(peg);
    EXPECT_TRUE(Occupied(peg)) << "just beyond the band the tap places a bead";
}

TEST_F(PearlInteractionTest, ASwipeOverFivePegsFillsExactlyThoseInTheOrderCrossed) {
    std::vector<Vec2> pegs;
    for (int column = 1; column <= 5; ++column) pegs.push_back(PegAt(column, 3));
    std::vector<Vec2> path{ScreenOf(pegs[0] - Vec2(0.02f, 0.0f))};
    for (std::size_t i = 0; i < pegs.size(); ++i) {
        path.push_back(ScreenOf(pegs[i]));
        if (i + 1 < pegs.size()) path.push_back(ScreenOf((pegs[i] + pegs[i + 1]) * 0.5f));
    }
    Swipe(path);

    ASSERT_EQ(pearl_->curPearl, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Vec2(BeadPosition(i)), pegs[static_cast<std::size_t>(i)]) << "bead " << i;
        EXPECT_EQ(BeadColour(i), Colour(0));
    }
    EXPECT_EQ(OccupiedCount(), 5) << "lifting the finger adds nothing";
    EXPECT_EQ(BeadSounds(), 5);
    world_.StepSeconds(0.6);
    ExpectPoolInvariants();
}

TEST_F(PearlInteractionTest, ASwipeInDeleteModeRemovesTheBeadsItCrosses) {
    SwipeRow(1);
    world_.StepSeconds(0.6);
    pearl_->SetInputType(InputTypes::delete_);
    // The finger goes down on the first peg and moves over the next three: the swipe deletes
    // the four, the one it began on included.
    Swipe({ScreenOf(PegAt(0, 1)), ScreenOf(PegAt(1, 1)), ScreenOf(PegAt(2, 1)), ScreenOf(PegAt(3, 1))});

    EXPECT_EQ(pearl_->curPearl, kColumns - 4);
    for (int column = 0; column <= 3; ++column) EXPECT_FALSE(Occupied(PegAt(column, 1)));
    EXPECT_TRUE(Occupied(PegAt(4, 1)));
    EXPECT_EQ(DeleteSounds(), 4);
    ExpectPoolInvariants();
}

// Moves of a pixel or less per frame are no swipe: the finger places a bead only where it
// lifts, as a tap.
TEST_F(PearlInteractionTest, ASlowFingerIsATapWhereItLifts) {
    const Vec2 from = ScreenOf(PegAt(1, 2));
    const Vec2 to = ScreenOf(PegAt(3, 2));
    Down(from);
    for (Vec2 at = from; at.x > to.x;) {
        // Screen x falls as the column number rises here, so the finger goes left. The clamp makes
        // the last step end exactly on the target; no step is longer than one pixel, which would
        // count as a swipe.
        at.x = std::max(at.x - 1.0f, to.x);
        Move(at);
    }
    // Checked before the finger lifts: up to here the moves alone must have placed nothing,
    // although they passed over column 2.
    EXPECT_EQ(pearl_->curPearl, 0);
    Up(to);
    ASSERT_EQ(pearl_->curPearl, 1);
    EXPECT_EQ(Vec2(BeadPosition(0)), PegAt(3, 2));
}

// Moves within the palette band neither swipe nor drag: 100 canvas units, 170 on a notched
// screen. A swipe from the board into the band fills the pegs up to it; on a notched screen a
// swipe within the band is none, and the nearest-peg search, which keeps its own band of 100,
// takes its lift 150 units from the edge as a tap.
TEST_F(PearlInteractionTest, MovesWithinTheRightBandDoNotSwipe) {
    struct Case {
        bool notch;
        // The last peg of the swipe shows that far from the right edge; the row's pegs lie about
        // 20 units apart.
        float edgeDistance;
        std::vector<int> swipedColumns;
        std::vector<int> filledColumns;
    };
    const Vec3 cameraStart = camera_->transform().localPosition();
    for (const Case& c : {Case{false, 97.0f, {5, 4, 3}, {5, 4}}, Case{true, 150.0f, {1, 2, 3}, {3}}}) {
        SCOPED_TRACE(c.notch ? "notch" : "no notch");
        PublicStaticVars::hasNotch = c.notch;
        camera_->transform().SetLocalPosition(cameraStart);
        ShowPegAt(PegAt(3, 2), {1024.0f - c.edgeDistance, kAboveTheHandle});
        std::vector<Vec2> path;
        for (const int column : c.swipedColumns) path.push_back(ScreenOf(PegAt(column, 2)));
        Swipe(path);
        EXPECT_EQ(pearl_->curPearl, static_cast<int>(c.filledColumns.size()));
        for (const int column : c.filledColumns) EXPECT_TRUE(Occupied(PegAt(column, 2))) << column;
        pearl_->DeleteAll();
        world_.StepSeconds(0.6);
    }
}

TEST_F(PearlInteractionTest, ASwipeOverAColliderThatIsNoPegLogsItAndChangesNothing) {
    GameObject* stray = Instantiate(PegColliderTemplate(), Vec3(0.0f), kIdentityRotation, Loading().pegBoard.Get());
    stray->transform().SetLocalPosition({2.5f, 3.25f, 0.0f});
    LogCapture log;
    Swipe({ScreenOf(Vec2(2.51f, 3.25f)), ScreenOf(Vec2(2.5f, 3.25f))});
    EXPECT_TRUE(log.Contains("Not found: (2.5, 3.25, 0)"));
    EXPECT_EQ(pearl_->curPearl, 0);
    EXPECT_EQ(pearl_->pegPoints.size(), static_cast<std::size_t>(kColumns * kRows));
}

TEST_F(PearlInteractionTest, TheDeleteButtonTogglesDeleteModeAndTheColourHighlight) {
    pearl_->SetColor(1);
    pearl_->SetInputType(InputTypes::delete_);
    world_.Step();
    EXPECT_EQ(pearl_->selectedInputType, InputTypes::delete_);
    EXPECT_EQ(pearl_->deleteBtnImg->sprite()->name(), UiSprites::kDeleteOn);
    for (int colour = 0; colour < 3; ++colour) EXPECT_FALSE(Selected(colour));

    pearl_->SetInputType(InputTypes::delete_);
    EXPECT_EQ(pearl_->selectedInputType, InputTypes::draw);
    EXPECT_EQ(pearl_->deleteBtnImg->sprite()->name(), UiSprites::kDelete);
    EXPECT_TRUE(Selected(1));
    world_.Step();
    EXPECT_EQ(Starts("deletePearlsBtn"), 2);

    pearl_->SetInputType(InputTypes::delete_);
    pearl_->SetColor(2);
    EXPECT_EQ(pearl_->selectedInputType, InputTypes::draw) << "choosing a colour returns to drawing";
    EXPECT_TRUE(Selected(2));
    EXPECT_FALSE(Selected(1));
}

TEST_F(PearlInteractionTest, TheFirstColourIsSelectedSilentlyAndLaterOnesWithTheSound) {
    EXPECT_EQ(pearl_->curMaterial, 0);
    EXPECT_TRUE(Selected(0));
    EXPECT_EQ(pearl_->pearlColors, ManageColours::Instance()->GetAvailableColors());
    EXPECT_EQ(Starts("selectColorBtn"), 0);
    pearl_->SetColor(2);
    world_.Step();
    EXPECT_EQ(Starts("selectColorBtn"), 1);
    EXPECT_FALSE(Selected(0));
    EXPECT_TRUE(Selected(2));

    LogCapture log;
    const int missing = ManageColours::Instance()->GetButtonNumber();
    pearl_->SetColor(missing);
    EXPECT_EQ(pearl_->curMaterial, 2) << "a colour the palette does not have changes nothing";
    EXPECT_TRUE(log.ContainsText("no bead colour " + std::to_string(missing)));
}

TEST_F(PearlInteractionTest, DeletingABeadInTheMiddleMovesItToTheEndOfThePool) {
    for (int column = 0; column < 3; ++column) TapPeg(PegAt(column, 0));
    world_.StepSeconds(0.6);
    // References to the beads themselves, because the indices shift with the deletion. The pool
    // goes from first, middle, last, free beads to first, last, free beads, middle, while
    // `curPearl` drops from 3 to 2.
    const Ref<GameObject> first = &Bead(0);
    const Ref<GameObject> middle = &Bead(1);
    const Ref<GameObject> last = &Bead(2);
    pearl_->SetInputType(InputTypes::delete_);
    TapPeg(PegAt(1, 0));

    EXPECT_EQ(pearl_->curPearl, 2);
    EXPECT_EQ(pearl_->pearlPool[0], first);
    EXPECT_EQ(pearl_->pearlPool[1], last);
    EXPECT_EQ(pearl_->pearlPool.back(), middle);
    // A bead taken off the board returns to the local origin, where unused beads rest.
    EXPECT_EQ(middle->transform().localPosition(), Vec3(0.0f));
    EXPECT_FALSE(Occupied(PegAt(1, 0)));
    EXPECT_EQ(DeleteSounds(), 1);
    ExpectPoolInvariants();

    pearl_->SetInputType(InputTypes::draw);
    // The peg freed above takes a bead again, and that bead is the one at index 2, not the deleted
    // one, which now waits at the end of the pool.
    TapPeg(PegAt(1, 0));
    EXPECT_EQ(Vec2(BeadPosition(2)), PegAt(1, 0)) << "the next bead placed is the one at curPearl";
}

// A delete that reaches a bead still dropping finds it by its board position and stops its
// drop, so it never drifts back onto a peg that counts as free.
TEST_F(PearlInteractionTest, DeletingABeadStillDroppingTakesItOffForGood) {
    TapPeg(PegAt(4, 4));
    pearl_->SetInputType(InputTypes::delete_);
    // No time is stepped between placing and deleting, so the drop is still running and the bead
    // is not yet at its final height or rotation.
    TapPeg(PegAt(4, 4));
    EXPECT_EQ(pearl_->curPearl, 0);
    // Twice the length of a drop: an animation that was not stopped would by now have moved the
    // bead back to the peg.
    world_.StepSeconds(1.0);
    EXPECT_EQ(pearl_->pearlPool.back()->transform().localPosition(), Vec3(0.0f));
    // `Bead(1)` was never placed in this test, so its rotation serves as the upright one.
    EXPECT_EQ(pearl_->pearlPool.back()->transform().localRotation(), Bead(1).transform().localRotation())
        << "upright as every bead at rest";
    ExpectPoolInvariants();
}

TEST_F(PearlInteractionTest, DeleteAllEmptiesAFullBoardAndReturnsToDrawingAfterHalfASecond) {
    for (int row = 0; row < kRows; ++row) SwipeRow(row);
    ASSERT_EQ(pearl_->curPearl, kColumns * kRows);
    pearl_->SetInputType(InputTypes::deleteAll);  // the last row is still dropping

    EXPECT_EQ(pearl_->curPearl, 0);
    EXPECT_EQ(OccupiedCount(), 0);
    EXPECT_EQ(pearl_->selectedInputType, InputTypes::deleteAll);
    // 0.45 s and then 0.1 s more give readings on both sides of the half second: still `deleteAll`
    // at 0.45, back to `draw` at 0.55.
    world_.StepSeconds(0.45);
    EXPECT_EQ(Starts("deleteBtn"), 1);
    EXPECT_EQ(pearl_->selectedInputType, InputTypes::deleteAll);
    world_.StepSeconds(0.1);
    EXPECT_EQ(pearl_->selectedInputType, InputTypes::draw);
    EXPECT_TRUE(Selected(0));
    ExpectPoolInvariants();
}

TEST_F(PearlInteractionTest, ARestoredBoardShowsEveryBeadAtOnceWithoutAnimationOrSound) {
    const std::vector<Vec2> positions{PegAt(0, 0), PegAt(1, 0), PegAt(6, 4)};
    pearl_->StartCoroutine(pearl_->AutoPopulate(positions, {2, 0, 1}));

    ASSERT_EQ(pearl_->curPearl, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(BeadPosition(i), Vec3(positions[static_cast<std::size_t>(i)], 0.0f));
        EXPECT_FALSE(Tweens().IsTweening(&Bead(i)));
    }
    EXPECT_EQ(BeadColour(0), Colour(2));
    EXPECT_EQ(BeadColour(1), Colour(0));
    EXPECT_EQ(BeadColour(2), Colour(1));
    EXPECT_EQ(pearl_->curMaterial, 1) << "the last bead's colour stays selected";
    world_.Step();
    EXPECT_EQ(BeadSounds(), 0);
    EXPECT_EQ(Starts("selectColorBtn"), 0);
    ExpectPoolInvariants();
}

// Entries that would break the pool (no peg there, a peg already taken, a colour the palette
// lacks) are left out with one warning; the others come back.
TEST_F(PearlInteractionTest, ARestoredBoardLeavesOutBeadsThatFitNoFreePeg) {
    LogCapture log;
    // Traced by entry: (0, 0) with colour 0 is placed, (9, 9) is no peg, (0, 0) is taken by now,
    // (1, 1) asks for colour -1, and (2, 2) with colour 2 is placed. That makes two beads and
    // three left out. The third entry shows that pegs filled earlier in the same restore count as
    // taken.
    pearl_->StartCoroutine(
        pearl_->AutoPopulate({PegAt(0, 0), Vec2(9.0f, 9.0f), PegAt(0, 0), PegAt(1, 1), PegAt(2, 2)}, {0, 1, 1, -1, 2}));
    EXPECT_EQ(pearl_->curPearl, 2);
    EXPECT_TRUE(Occupied(PegAt(2, 2)));
    // Testing whether a position is a peg must not add it to the map.
    EXPECT_EQ(pearl_->pegPoints.count(Vec2(9.0f, 9.0f)), 0u);
    EXPECT_TRUE(log.ContainsText("had 3 beads that are not on a free peg"));
    ExpectPoolInvariants();
}

TEST_F(PearlInteractionTest, TheMeshHandOverKeepsEachBeadsColourInPoolOrder) {
    pearl_->SetColor(2);
    TapPeg(PegAt(0, 0));
    pearl_->SetColor(1);
    TapPeg(PegAt(1, 0));

    const std::vector<Ref<GameObject>> beads = pearl_->GetPearlObjects();
    const std::vector<Ref<MeshFilter>> melted = pearl_->GetPearlMeshFilters(true);
    ASSERT_EQ(beads.size(), 2u);
    ASSERT_EQ(melted.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(&melted[i]->gameObject(), &beads[i]->transform().GetChild(0)->gameObject());
        EXPECT_EQ(melted[i]->mesh()->vertexCount(), pearl_->meltedPearl->vertexCount());
    }
    EXPECT_EQ(melted[0]->mesh()->colors32(), std::vector<Color32>(96, Colour(2)));
    EXPECT_EQ(melted[1]->mesh()->colors32(), std::vector<Color32>(96, Colour(1)));
    const std::vector<Ref<MeshFilter>> regular = pearl_->GetPearlMeshFilters(false);
    EXPECT_EQ(regular[0]->mesh()->vertices(), pearl_->regularPearl->vertices());
    EXPECT_EQ(regular[0]->mesh()->colors32().front(), Colour(2));
}

TEST_F(PearlInteractionTest, HideAllInputHidesTheButtonsAndTheDrawer) {
    ASSERT_FALSE(pearl_->inputButtons.empty());
    pearl_->HideAllInput();
    for (const Ref<Image>& button : pearl_->inputButtons) {
        EXPECT_FALSE(button->gameObject().activeSelf()) << button->gameObject().name();
    }
    EXPECT_FALSE(drawer_->gameObject().activeSelf());
}

}  // namespace
}  // namespace kivo
