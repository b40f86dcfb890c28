/*
 * Places beads by taps on pegs, steps back and forth with the undo and redo buttons, and after
 * each stage compares the number of beads with what the two buttons offer. The single test is one
 * continuous story, so every stage depends on the history left by the stage before.
 */
#include "game/builder/history_buttons.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "tests/game/builder/pearl_fixture.h"

namespace kivo {
namespace {

// The undo and redo buttons of the real builder scene, tapped as a child taps them.
class HistoryButtonsTest : public test::PearlFixture {
protected:
    // The base fixture is constructed first, so the scene must already hold both buttons here.
    HistoryButtonsTest() : undo_(*ButtonNamed("UndoButton")), redo_(*ButtonNamed("RedoButton")) {}

    // Greyed and not reacting, or in its normal look and pressable.
    static void ExpectOffered(const Button& button, bool offered, const char* what) {
        EXPECT_EQ(button.IsInteractable(), offered) << what;
        const Color tint = button.CurrentTint();
        const Color expected = offered ? button.colors.normalColor : button.colors.disabledColor;
        // The tint is compared exactly, so a colour fade still under way would fail.
        EXPECT_EQ(tint.a, expected.a) << what;
        EXPECT_EQ(tint.r, expected.r) << what;
    }
    void ExpectOffers(bool undo, bool redo, const char* when) {
        SCOPED_TRACE(when);
        ExpectOffered(undo_, undo, "undo");
        ExpectOffered(redo_, redo, "redo");
    }

    Button& undo_;
    Button& redo_;
};

TEST_F(HistoryButtonsTest, EachButtonIsGreyedAndIgnoresTapsWhileThereIsNothingToUndoOrRedo) {
    ExpectOffers(false, false, "a board just opened");
    TapUi("UndoButton");
    TapUi("RedoButton");
    EXPECT_EQ(pearl_->curPearl, 0) << "a greyed button takes the tap: no bead lands behind it";

    TapPeg(PegAt(1, 1));
    TapPeg(PegAt(2, 1));
    ExpectOffers(true, false, "two beads placed");

    TapUi("UndoButton");
    EXPECT_EQ(pearl_->curPearl, 1);
    ExpectOffers(true, true, "one step undone");
    TapUi("UndoButton");
    EXPECT_EQ(pearl_->curPearl, 0);
    ExpectOffers(false, true, "everything undone");
    TapUi("UndoButton");
    EXPECT_EQ(pearl_->curPearl, 0);

    TapUi("RedoButton");
    TapUi("RedoButton");
    EXPECT_EQ(pearl_->curPearl, 2);
    // The count alone would not show where the bead went; redo has to put it back on its own peg.
    EXPECT_TRUE(Occupied(PegAt(2, 1)));
    ExpectOffers(true, false, "everything redone");

    // One of two beads is undone, so a redo is on offer until the new bead discards it.
    TapUi("UndoButton");
    TapPeg(PegAt(3, 3));
    ExpectOffers(true, false, "a new bead after an undo: the undone step is gone");
}

}  // namespace
}  // namespace kivo
