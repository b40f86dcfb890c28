/*
 * Drives two confirmation panels through taps on their main buttons and through the builder-wide
 * close, then compares each panel with its fully open or fully closed state. A tap only starts a
 * slide, so Settle has to run before ExpectOpen or ExpectClosed. The flag isExtended turns true at
 * the end of an opening but false at the start of a closing, and several tests rest on that
 * difference.
 */
#include "game/builder/button_validation.h"

#include <gtest/gtest.h>

#include "engine/tween/tween_manager.h"
#include "game/builder/extend_listener.h"
#include "tests/game/builder/panels_fixture.h"

namespace kivo {
namespace {

constexpr double kSlide = ButtonValidation::kSlideSeconds;
constexpr double kFrame = 1.0 / 60.0;

class ButtonValidationTest : public test::PanelsFixture {
protected:
    ButtonValidationTest() { Open(); }

    // Position and width are compared exactly, so this holds only once the slide has landed on its
    // end values; anywhere on the way it fails.
    void ExpectOpen(const Panel& panel) {
        const ButtonValidation& v = *panel.validation;
        EXPECT_TRUE(v.isExtended);
        EXPECT_TRUE(panel.confirm->gameObject().activeSelf());
        EXPECT_TRUE(panel.strip->gameObject().activeSelf());
        EXPECT_EQ(panel.confirm->transform().localPosition(), v.validationBtnOpen);
        EXPECT_EQ(panel.strip->rectTransform()->sizeDelta(), v.extendedWidth);
        EXPECT_EQ(v.targetImage->sprite(), v.downSprite);
    }
    void ExpectClosed(const Panel& panel) {
        const ButtonValidation& v = *panel.validation;
        EXPECT_FALSE(v.isExtended);
        EXPECT_FALSE(panel.confirm->gameObject().activeSelf());
        EXPECT_FALSE(panel.strip->gameObject().activeSelf());
        EXPECT_EQ(panel.confirm->transform().localPosition(), v.validationBtnClosed);
        EXPECT_EQ(panel.strip->rectTransform()->sizeDelta(), v.closedWidth);
        EXPECT_EQ(v.targetImage->sprite(), v.upSprite);
    }
    // Two frames beyond the slide's length keep rounding in the frame times from leaving its last
    // step undone.
    void Settle() { world_.StepSeconds(kSlide + 2 * kFrame); }
};

TEST_F(ButtonValidationTest, StartsClosedWithTheConfirmationBesideTheButton) {
    const ButtonValidation& v = *deleteAll_.validation;
    ExpectClosed(deleteAll_);
    EXPECT_NE(v.upSprite, nullptr);
    EXPECT_EQ(v.validationBtnOpen, v.validationBtnClosed + Vec3(75.0f, 0.0f, 0.0f));
}

TEST_F(ButtonValidationTest, APressOpensTheConfirmationAndASecondClosesItWithTheButtonSoundEachTime) {
    Tap(*deleteAll_.mainButton);
    EXPECT_EQ(Starts("genericBtn"), 1);
    EXPECT_TRUE(deleteAll_.confirm->gameObject().activeSelf()) << "shown as it starts to slide";
    EXPECT_FALSE(deleteAll_.validation->isExtended) << "out only once the slide has ended";
    Settle();
    ExpectOpen(deleteAll_);

    // Confirming doesn't close the panel by itself: the next tap on the main button still finds it
    // open and sends it back.
    Tap(*deleteAll_.confirm);
    EXPECT_EQ(deleteAll_.confirmations, 1) << "the confirmation button works once it is out";

    Tap(*deleteAll_.mainButton);
    EXPECT_EQ(Starts("genericBtn"), 2);
    EXPECT_FALSE(deleteAll_.validation->isExtended);
    EXPECT_TRUE(deleteAll_.confirm->gameObject().activeSelf()) << "hidden once it has slid back";
    Settle();
    ExpectClosed(deleteAll_);
}

TEST_F(ButtonValidationTest, OpeningEasesInOutAndClosingEasesIn) {
    const float closedX = deleteAll_.validation->validationBtnClosed.x;
    const auto travelled = [&] { return deleteAll_.confirm->transform().localPosition().x - closedX; };
    Tap(*deleteAll_.mainButton);
    world_.StepFrames(15);  // half of the slide
    // In-out cubic gives 0.5 at half time, so the button has travelled 37.5 of its 75 units.
    EXPECT_NEAR(travelled(), 75.0f * EaseValue(Ease::InOutCubic, 0.5f), 0.5f);
    Settle();
    Tap(*deleteAll_.mainButton);
    world_.StepFrames(15);
    // Ease-in starts slowly: 0.5 cubed is 0.125, so at half time 87.5 % of the way is still left,
    // 65.625 units. A closing that used the opening's curve would stand at 37.5 and fail.
    EXPECT_NEAR(travelled(), 75.0f * (1.0f - EaseValue(Ease::InCubic, 0.5f)), 0.5f);
}

TEST_F(ButtonValidationTest, OpeningOnePanelClosesTheOther) {
    Tap(*deleteAll_.mainButton);
    Settle();
    // Nothing closes the first panel directly; the opening of the second has to do it, and both
    // slides end within the same Settle.
    Tap(*second_.mainButton);
    Settle();
    ExpectClosed(deleteAll_);
    ExpectOpen(second_);
}

TEST_F(ButtonValidationTest, TheBuilderWideCloseSendsEveryOpenPanelBack) {
    Tap(*deleteAll_.mainButton);
    Settle();
    // The second panel was never opened, so the broadcast must also leave a closed panel as it is.
    ExtendListener::Instance()->Close();
    Settle();
    ExpectClosed(deleteAll_);
    ExpectClosed(second_);
}

TEST_F(ButtonValidationTest, APressWhileOpeningRestartsTheOpening) {
    Tap(*deleteAll_.mainButton);
    // The slide has not ended, so isExtended is still false and the second tap counts as another
    // opening, not as a closing.
    Tap(*deleteAll_.mainButton);
    Settle();
    ExpectOpen(deleteAll_);
}

TEST_F(ButtonValidationTest, AClosedPanelThatIsClosedAgainStaysClosed) {
    ExtendListener::Instance()->Close();
    Settle();
    ExpectClosed(deleteAll_);
}

TEST_F(ButtonValidationTest, ADestroyedPanelNoLongerListens) {
    // CloseExtensions is static and outlives any panel, so a panel that stayed subscribed would be
    // called after its destruction. The count must fall by exactly one, and the close that follows
    // must still work for the remaining panel.
    const std::size_t before = ExtendListener::CloseExtensions.subscriberCount();
    world_.DestroyImmediate(&second_.validation->gameObject());
    EXPECT_EQ(ExtendListener::CloseExtensions.subscriberCount(), before - 1);
    ExtendListener::Instance()->Close();
    Settle();
    ExpectClosed(deleteAll_);
}

}  // namespace
}  // namespace kivo
