/*
 * Follows one inspection through its timeline: tap, flight in, darkening, then closing or deleting
 * and the flight back. Set-up records where the piece rests in the gallery, the tap makes it the
 * current selection, and the tests compare its place, the backdrop's alpha, the panel and the
 * input lock at moments counted from the tap or the closing. Input must be free again only when
 * the piece is back.
 */
#include "game/menu/pearl_selection.h"

#include <gtest/gtest.h>

#include "engine/math/rotation.h"
#include "game/finishing/pearl_properties.h"
#include "tests/game/menu/menu_fixture.h"

namespace kivo::test {
namespace {

// Inspections of the newest piece of a gallery of three, tapped in the gallery view.
class PearlSelectionTest : public MenuFixture {
protected:
    void SetUp() override {
        paths_ = WritePieces(3);
        EnterMenu();
        // The menu's zoom-in has to be over before the gallery is opened, and that move over
        // before the tap, since input is locked during both.
        StepSeconds(MainMenuController::kSwitchSeconds + 0.1);
        menu_->EnableGallery(true);
        StepSeconds(MainMenuController::kSwitchSeconds + 0.1);
        piece_ = FirstPiece();
        ASSERT_NE(piece_, nullptr);
        // Recorded before any tap, as the resting place that AtPlace compares with after the
        // flight back.
        placeRotation_ = piece_->transform().rotation();
        placePosition_ = piece_->transform().position();
    }
    // Taps the piece; returns the time of the tap.
    double Inspect() {
        // The tap takes a frame for the touch and one for the release, and the returned time is
        // the one after both.
        Tap(PictureOf(*piece_));
        EXPECT_EQ(selection_->curSelection.Get(), piece_);
        return world_.time();
    }
    bool AtTarget() const {
        return Near(piece_->transform().position(), TargetPlace()) &&
               Angle(piece_->transform().rotation(), targetPlacer_->rotation()) < 0.1f;
    }
    bool AtPlace() const {
        return Near(piece_->transform().position(), placePosition_) &&
               Angle(piece_->transform().rotation(), placeRotation_) < 0.1f;
    }

    std::vector<std::string> paths_;
    GameObject* piece_ = nullptr;
    Quat placeRotation_;
    Vec3 placePosition_{0.0f};
};

TEST_F(PearlSelectionTest, ThePieceFliesInForASecondAndTheWorldDarkensAfterIt) {
    const double tap = Inspect();
    EXPECT_TRUE(Shown(fadeBG_));
    EXPECT_EQ(FadeAlpha(), 0.0f);
    EXPECT_TRUE(Shown(selection_->closeBtn));
    EXPECT_FALSE(Shown(selection_->menuBtn));
    EXPECT_FALSE(Shown(selection_->pearlsNavigation));
    EXPECT_EQ(selection_->origPos, placePosition_);

    StepTo(tap, 0.5);
    EXPECT_FALSE(AtTarget());
    StepTo(tap, 0.98);
    // The darkening waits for the flight: nothing at 0.98 s, part of it at 1.25 s, and the full
    // 80/255, about 0.31, at 1.5 s.
    EXPECT_EQ(FadeAlpha(), 0.0f);
    StepTo(tap, 1.0);
    EXPECT_TRUE(AtTarget());
    EXPECT_TRUE(Near(PanelPosition(), spin_->inputContainerOpen));
    StepTo(tap, 1.25);
    EXPECT_GT(FadeAlpha(), 0.0f);
    EXPECT_LT(FadeAlpha(), PearlSelection::kFadeAlpha);
    StepTo(tap, 1.5);
    EXPECT_FLOAT_EQ(FadeAlpha(), 80.0f / 255.0f);
    EXPECT_TRUE(photoButton_->interactable);
    EXPECT_TRUE(spin_->inputLock);
}

TEST_F(PearlSelectionTest, ClosingLightensSlidesThePanelOutAndFliesThePieceBackFromHalfASecond) {
    Inspect();
    StepSeconds(2.0);
    closeInspection_->onClick.Invoke();
    const double close = world_.time();
    EXPECT_FALSE(Shown(selection_->closeBtn));

    StepTo(close, 0.45);
    EXPECT_TRUE(AtTarget()) << "the flight back starts at 0.5 s";
    EXPECT_TRUE(Shown(fadeBG_));
    StepTo(close, 0.52);
    // The backdrop is switched off only once it has become clear, at about 0.5 s. The panel starts
    // out then too, and is closed half a second later.
    EXPECT_EQ(FadeAlpha(), 0.0f);
    EXPECT_FALSE(Shown(fadeBG_));
    EXPECT_FALSE(spin_->inputContainerState);
    StepTo(close, 1.02);
    EXPECT_TRUE(Near(PanelPosition(), spin_->inputContainerClosed));
    EXPECT_FALSE(photoButton_->interactable);

    StepTo(close, 1.45);
    EXPECT_TRUE(spin_->inputLock);
    EXPECT_FALSE(Shown(selection_->menuBtn));
    StepTo(close, 1.52);
    EXPECT_TRUE(AtPlace());
    EXPECT_FALSE(spin_->inputLock);
    EXPECT_TRUE(Shown(selection_->menuBtn));
    EXPECT_TRUE(Shown(selection_->pearlsNavigation));
    EXPECT_EQ(selection_->curSelection, nullptr);
    EXPECT_TRUE(FileExists(paths_.back()));
    EXPECT_EQ(gallery_->pearlList.size(), 3u);
}

TEST_F(PearlSelectionTest, WithoutADarkeningMaterialClosingPutsTheBackdropAndThePanelAwayAtOnce) {
    // Without the material there is no lightening to wait for. FadeAlpha reads that material, so
    // it must not be called in this test.
    selection_->fadeMat = nullptr;
    Inspect();
    StepSeconds(2.0);
    closeInspection_->onClick.Invoke();
    EXPECT_FALSE(Shown(fadeBG_));
    EXPECT_FALSE(spin_->inputContainerState);
    StepSeconds(1.6);
    EXPECT_TRUE(Near(PanelPosition(), spin_->inputContainerClosed));
    EXPECT_TRUE(AtPlace());
    EXPECT_FALSE(spin_->inputLock);
}

TEST_F(PearlSelectionTest, DeletingHidesThePieceAtOnceAndRemovesItsFileOnlyOnceItIsBack) {
    Inspect();
    StepSeconds(2.0);
    deleteConfirm_->onClick.Invoke();
    const double press = world_.time();
    // Only hidden, not yet destroyed: the usual way back still runs, and its end at about 1.5 s
    // removes the file and the list entry.
    EXPECT_FALSE(piece_->activeSelf());
    EXPECT_TRUE(audio_->deleteBtn->isPlaying());
    FXManager& fx = *FindObjectOfType<FXManager>();
    EXPECT_TRUE(fx.puff->isPlaying());
    EXPECT_TRUE(Near(fx.puff->transform().position(), TargetPlace()));

    StepTo(press, 1.45);
    EXPECT_TRUE(FileExists(paths_.back()));
    StepTo(press, 1.52);
    EXPECT_FALSE(FileExists(paths_.back()));
    EXPECT_EQ(gallery_->pearlList.size(), 2u);
    EXPECT_FALSE(spin_->inputLock);
    // The list is shorter at once, but the object itself is counted only after one more frame,
    // which lets its destruction take effect.
    world_.Step();
    EXPECT_EQ(ObjectsNamed("IronedPearls"), 2) << "the piece itself is gone";
}

TEST_F(PearlSelectionTest, ClosingInTheDarkSwitchesTheLightOnWithItsSound) {
    Inspect();
    light_->ToggleLight(true);
    // Makes sure that the call above has left the light off; otherwise the check after closing
    // would prove nothing.
    ASSERT_FALSE(light_->IsLightOn());
    closeInspection_->onClick.Invoke();
    EXPECT_TRUE(light_->IsLightOn());
    EXPECT_TRUE(audio_->selectColorBtn->isPlaying());
}

// Closed before the piece has arrived: it turns back from where it is, and the darkening that
// was still waiting never comes.
TEST_F(PearlSelectionTest, AnInspectionClosedDuringTheFlightInEndsLightAndInPlace) {
    const double tap = Inspect();
    StepTo(tap, 0.3);
    closeInspection_->onClick.Invoke();
    const double close = world_.time();
    // Closing came 0.3 s after the tap, so the darkening due from 1.0 s to 1.5 s would have run
    // from 0.7 s to 1.2 s after it. At 1.52 s it would show.
    StepTo(close, 1.52);
    EXPECT_TRUE(AtPlace());
    EXPECT_EQ(FadeAlpha(), 0.0f);
    EXPECT_FALSE(Shown(fadeBG_));
    EXPECT_FALSE(spin_->inputLock);
    EXPECT_TRUE(Near(PanelPosition(), spin_->inputContainerClosed));
    EXPECT_FALSE(photoButton_->interactable);
}

}  // namespace
}  // namespace kivo::test
