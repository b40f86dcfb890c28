/*
 * Checks how the selection screen opens, scrolls, animates and closes, and the timing of its
 * completion and unlock sequence. Short tests call the screen directly and compare scales,
 * positions and visibility with its stored defaults. The sequence tests complete a pattern,
 * usually through the pack, then start the animation as the loading screen's end would, and step
 * the world until a visible sign of the next stage appears. Because each wait moves the world on,
 * the measured times follow one another and add up to the whole sequence.
 */
#include "game/islands/select_pattern_ui_controller.h"

#include <array>
#include <functional>

#include <gtest/gtest.h>

#include "tests/game/islands/packs_fixture.h"

namespace kivo {
namespace {

using test::kPatternNames;
using test::PatternSpec;

// Frames of slack in the routine's timings: tweens and waits end in the frame after theirs.
constexpr double kSlack = 3.0 / 60.0;
// Normalized positions read back through the content's rectangle.
constexpr float kPositionTolerance = 1e-5f;

class SelectPatternUIControllerTest : public test::PacksFixture {
protected:
    explicit SelectPatternUIControllerTest(std::array<float, 3> buttonX = {-500.0f, 0.0f, 500.0f})
        : PacksFixture("Traffic", buttonX) {}

    // Hides the base method of the same name, hence the qualified call, and returns a reference
    // that tests can pass straight to Show.
    ContentContainer& AddPack(const std::vector<PatternSpec>& patterns, std::int32_t lastCompleted = -1) {
        return *PacksFixture::AddPack("Pack01", PackState(patterns, lastCompleted));
    }
    // Takes the scroll view and tile 0 as signs for the whole screen. The back button is left out
    // because it starts to work later, after its slide.
    bool InputOn() const { return screen_->scrollRect->enabled() && Tile(0).GetButton()->interactable; }
    // Seconds from now until the condition holds.
    double SecondsUntil(const std::function<bool()>& condition, double limit = 15.0) {
        // Steps the world while it measures, so a second call counts from the moment the first one
        // ended.
        const double start = world_.time();
        return StepUntil(condition, limit) - start;
    }
    // The island controller's part when the loading screen has gone.
    void LoadingComplete() { screen_->AnimateCompletedAndUnlockedPatternsIfNeccesarry(); }
};

struct SnapCase {
    std::int32_t index;
    float position;
};

class SnapTest : public SelectPatternUIControllerTest, public ::testing::WithParamInterface<SnapCase> {};

// The first and the last button would want the content beyond its ends.
TEST_P(SnapTest, SnapsToTheClampedButtonAndClampsThePosition) {
    screen_->Show(AddPack({{.unlocked = true}, {}, {}}), false);
    // Indices outside 0 to 2 are passed on purpose and must land on the nearest end.
    screen_->SnapScrollToSelectablePatternIndex(GetParam().index);
    EXPECT_NEAR(ScrollPosition(), GetParam().position, kPositionTolerance);
}

// The content can travel 1200 - 400 = 800 units. Tile 1 is 600 from the left edge and is centred
// by a shift of 600 - 200 = 400, which is 0.5. Tile 0, at 100, would need -100 and is held at 0;
// tile 2, at 1100, would need 900 and is held at 800, which is 1.
INSTANTIATE_TEST_SUITE_P(Indices, SnapTest,
                         ::testing::Values(SnapCase{-1, 0.0f}, SnapCase{0, 0.0f}, SnapCase{1, 0.5f}, SnapCase{2, 1.0f},
                                           SnapCase{3, 1.0f}));

TEST_F(SelectPatternUIControllerTest, ACompletedGrayscalePatternStaysTheFocusWithSunbeamsAndPulse) {
    // Pattern 1 is completed but has its grayscale flag set, so it still counts as the one to
    // play; pattern 0 is done and pattern 2 is locked.
    ContentContainer& pack = AddPack({{true, true}, {true, true, true}, {}}, 0);
    screen_->Show(pack, true);
    world_.Step();
    EXPECT_EQ(screen_->GetUncompletedUnlockedPattern(), &Tile(1));
    Transform* group = SunbeamGroup();
    EXPECT_TRUE(Shown(group->gameObject()));
    EXPECT_EQ(group->parent(), Tile(1).transform().parent()->parent());
    EXPECT_EQ(group->GetSiblingIndex(), 0);
    // The group hangs under the content, not under the tile, so its position has to be matched to
    // the tile separately.
    EXPECT_FLOAT_EQ(group->position().x, Tile(1).transform().position().x);
    EXPECT_EQ(screen_->idleAnims.size(), 3u);
    world_.StepSeconds(1.0);
    // The pulse makes the focused tile larger than the default, while the finished tile 0 keeps
    // its size.
    EXPECT_GT(Tile(1).transform().localScale().x, screen_->defaultSelectablePatternScale.x);
    EXPECT_EQ(Tile(0).transform().localScale(), screen_->defaultSelectablePatternScale);
}

TEST_F(SelectPatternUIControllerTest, OpeningTakesThePacksScaleTurnAndGlowSettings) {
    ContentContainer& pack = AddPack({{true, true}, {.unlocked = true}, {}}, 0);
    // Changed before Show, which applies these values to the tiles.
    pack.selectablePatternsScaleFactor = 1.5f;
    pack.selectablePatternsRotationOffset = 10.0f;
    pack.optionalGlowImageScale = 0.8f;
    screen_->Show(pack, false);
    // One pattern is completed, so the first bead is on and the second is off.
    EXPECT_EQ(screen_->beadProgress->beadProgressIndicators[0]->gameObject().activeSelf(), true);
    EXPECT_EQ(screen_->beadProgress->beadProgressIndicators[1]->gameObject().activeSelf(), false);
    for (int i = 0; i < 3; ++i) {
        const Transform& tile = Tile(i).transform();
        EXPECT_EQ(tile.localScale(), screen_->defaultSelectablePatternScale * 1.5f);
        EXPECT_NEAR(tile.localEulerAngles().z, 10.0f, 1e-3f);
        // The tile turns by 10 degrees but its picture stays upright: the picture's world rotation
        // must be the identity, written here with w first.
        EXPECT_NEAR(glm::length(tile.GetChild(0)->rotation() - Quat(1.0f, 0.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
        EXPECT_EQ(Tile(i).glowImage->transform().localScale(), Vec3(0.8f));
        const float opacity = pack.glowOpacity[static_cast<std::size_t>(i)];
        // The opacity goes into all four channels: tile 0 gets 0.25 for red, green, blue and alpha
        // alike.
        EXPECT_EQ(Tile(i).glowImage->color, (Color{opacity, opacity, opacity, opacity}));
    }
    EXPECT_EQ(screen_->sunBeams->transform().localScale(), screen_->defaultSunbeamsScale * 1.5f);
}

TEST_F(SelectPatternUIControllerTest, ShowingHidesTheIslandAndHidingResetsTheIdleAnimation) {
    screen_->Show(AddPack({{.unlocked = true}, {}, {}}), true);
    EXPECT_FALSE(Shown(*islandObject_));
    // Lets the idle animation move the scales away from the defaults, so the checks after Hide
    // have something to prove.
    world_.StepSeconds(1.0);
    screen_->Hide();
    EXPECT_FALSE(Shown(*screen_->container));
    EXPECT_TRUE(Shown(*islandObject_));
    EXPECT_TRUE(screen_->idleAnims.empty());
    EXPECT_EQ(screen_->sunBeams->transform().localScale(), screen_->defaultSunbeamsScale);
    EXPECT_EQ(Tile(0).transform().localScale(), screen_->defaultSelectablePatternScale);
    // An animation that survived Hide would change the scale again during this second.
    world_.StepSeconds(1.0);
    EXPECT_EQ(Tile(0).transform().localScale(), screen_->defaultSelectablePatternScale);
    EXPECT_EQ(Starts("backBtn"), 1);
}

// A pack with nothing left to play starts no idle animation, whose end would take the pack's
// scale back: closing takes it back all the same, so each opening scales from the defaults.
TEST_F(SelectPatternUIControllerTest, EachOpeningOfAPackWithNothingToPlayScalesFromTheDefaults) {
    ContentContainer& pack = AddPack({{true, true}, {true, true}, {true, true}}, 2);
    pack.selectablePatternsScaleFactor = 1.5f;
    // Two rounds are needed: if closing left the scale in place, the second opening would reach
    // 1.5 * 1.5 = 2.25 times the default.
    for (int opening = 1; opening <= 2; ++opening) {
        screen_->Show(pack, true);
        EXPECT_EQ(Tile(0).transform().localScale(), screen_->defaultSelectablePatternScale * 1.5f) << opening;
        EXPECT_EQ(screen_->sunBeams->transform().localScale(), screen_->defaultSunbeamsScale * 1.5f) << opening;
        screen_->Hide();
    }
    EXPECT_EQ(Tile(0).transform().localScale(), screen_->defaultSelectablePatternScale);
    EXPECT_EQ(screen_->sunBeams->transform().localScale(), screen_->defaultSunbeamsScale);
}

TEST_F(SelectPatternUIControllerTest, InputOffHidesTheBackButtonAndInputOnSlidesItBackBeforeItWorks) {
    screen_->Show(AddPack({{.unlocked = true}, {}, {}}), false);
    auto& back = static_cast<RectTransform&>(screen_->backButton->transform());
    // Read before the button is hidden and slid, so the end of the slide can be compared with its
    // true resting place.
    const Vec2 rest = back.anchoredPosition();
    screen_->SetUIEnabled(false);
    EXPECT_FALSE(InputOn());
    EXPECT_FALSE(Shown(back.gameObject()));
    EXPECT_FALSE(screen_->backButton->interactable);

    screen_->SetUIEnabled(true);
    // The tiles and the scroll take input at once, while the back button is still sliding in.
    EXPECT_TRUE(InputOn());
    EXPECT_TRUE(Shown(back.gameObject()));
    // The slide starts one button width to the left of the anchor.
    EXPECT_FLOAT_EQ(back.anchoredPosition().x, -back.rect().width);
    // The button is still off after 0.9 s and on after 1.1 s, which brackets a slide of about one
    // second.
    world_.StepSeconds(0.9);
    EXPECT_FALSE(screen_->backButton->interactable);
    world_.StepSeconds(0.2);
    EXPECT_TRUE(screen_->backButton->interactable);
    EXPECT_EQ(back.anchoredPosition(), rest);
}

TEST_F(SelectPatternUIControllerTest, CompletingUnlocksTheNextPatternStepByStep) {
    ContentContainer& pack = AddPack({{.unlocked = true}, {}, {}});
    world_.Step();
    // No Show call is needed: the pack finds the pattern by its sprite name, and the screen then
    // holds both the completed tile and the next one, with input off.
    pack.OnPatternCompleted(kPatternNames[0]);
    EXPECT_EQ(screen_->patternToComplete, &Tile(0));
    EXPECT_EQ(screen_->patternToUnlock, &Tile(1));
    EXPECT_FALSE(InputOn());
    EXPECT_FALSE(Shown(SunbeamGroup()->gameObject()));
    // The view waits at the completed tile, not at the one about to be unlocked.
    EXPECT_NEAR(ScrollPosition(), 0.0f, kPositionTolerance);

    LoadingComplete();
    world_.Step();
    EXPECT_TRUE(Shown(screen_->whiteFlash));
    EXPECT_EQ(island_->unlockEffectStarts, 1);  // on the completed pattern
    EXPECT_EQ(island_->particleTargets.back(), &Tile(0).transform());
    EXPECT_TRUE(Shown(screen_->beadProgress->beadProgressIndicators[0]));

    // The 4.3 s completion, then a 0.5 s scroll to the pattern to unlock.
    world_.StepSeconds(4.2);
    EXPECT_NEAR(ScrollPosition(), 0.0f, kPositionTolerance);
    EXPECT_EQ(Tile(0).patternImage->color, (Color{1.0f, 1.0f, 1.0f, 1.0f}));
    // About 0.1 s of the completion is left, and the 0.5 s scroll follows, which gives 0.6 s.
    EXPECT_NEAR(SecondsUntil([&] { return screen_->unlockPadlockParticles->isPlaying(); }), 0.6, kSlack);
    EXPECT_NEAR(ScrollPosition(), 0.5f, kPositionTolerance);
    EXPECT_EQ(screen_->unlockPadlockParticles->transform().parent(), Tile(1).lockImage->transform().parent());
    EXPECT_EQ(Starts("particlesToPadlock"), 1);

    // The padlock shakes and grows for 2.4 s, then goes 0.1 s later.
    EXPECT_NEAR(SecondsUntil([&] { return !Shown(Tile(1).lockImage); }), 2.5, kSlack);
    EXPECT_EQ(Starts("unlockPattern"), 1);
    // The effect has now run twice, once for the completed tile and once for the unlocked one.
    EXPECT_EQ(island_->unlockEffectStarts, 2);
    EXPECT_EQ(island_->particleTargets.back(), &Tile(1).transform());
    EXPECT_EQ(SunbeamGroup()->parent(), Tile(1).transform().parent()->parent());
    EXPECT_FALSE(Shown(screen_->whiteFlash));
    // Input stays off after the padlock is gone; it returns only with the end of the routine.
    EXPECT_FALSE(InputOn());

    EXPECT_NEAR(SecondsUntil([&] { return InputOn(); }), 1.5, kSlack);
    // The completed tile is cleared at the end but the unlocked one stays set, so a non-null
    // patternToUnlock does not mean that an unlock is still to come.
    EXPECT_EQ(screen_->patternToComplete, nullptr);
    EXPECT_EQ(screen_->patternToUnlock, &Tile(1));
}

TEST_F(SelectPatternUIControllerTest, TheCompletedPictureFadesInFromBlackAlsoWhenTheAtlasCameLate) {
    ContentContainer& pack = AddPack({{.unlocked = true}, {}, {}});
    world_.Step();
    // Holds the atlas back over the first half second of the sequence.
    PublicStaticVars::patternAtlasReady = false;
    pack.OnPatternCompleted(kPatternNames[0]);
    LoadingComplete();
    world_.StepSeconds(0.5);
    PublicStaticVars::patternAtlasReady = true;
    world_.StepSeconds(1.0);
    // One second after the atlas became ready the picture is halfway from black to its full
    // colours; the red channel stands for all three.
    EXPECT_NEAR(Tile(0).patternImage->color.r, 0.5f, 0.05f);
}

// Pattern 1 sits so close to pattern 0 that both snap to the start of the scroll.
class UnlockInViewTest : public SelectPatternUIControllerTest {
protected:
    // Tile 1 is now 150 from the content's left edge and would need a shift of 150 - 200 = -50,
    // which is held at 0 just as tile 0's -100 is.
    UnlockInViewTest() : SelectPatternUIControllerTest({-500.0f, -450.0f, 500.0f}) {}
};

TEST_F(UnlockInViewTest, APatternInViewUnlocksWithoutScrolling) {
    ContentContainer& pack = AddPack({{.unlocked = true}, {}, {}});
    world_.Step();
    pack.OnPatternCompleted(kPatternNames[0]);
    LoadingComplete();
    // The particles start right after the 4.3 s completion, without the 0.5 s that a scroll would
    // add.
    EXPECT_NEAR(SecondsUntil([&] { return screen_->unlockPadlockParticles->isPlaying(); }), 4.3, kSlack);
    EXPECT_NEAR(ScrollPosition(), 0.0f, kPositionTolerance);
    // The 2.5 s until the padlock goes and the 1.5 s after it make 4.0 s; two stages are measured
    // in one wait, so the slack is doubled.
    EXPECT_NEAR(SecondsUntil([&] { return InputOn(); }), 4.0, 2 * kSlack);
}

TEST_F(SelectPatternUIControllerTest, ACompletionAloneEndsOneAndAHalfSecondsAfterItsStep) {
    ContentContainer& pack = AddPack({{.unlocked = true}, {}, {}});
    screen_->Show(pack, false);
    // Sets only the tile to complete, bypassing the pack, so there is no tile to unlock. Input
    // must then be turned off by hand for the wait below to measure anything.
    screen_->SetSelectablePatternToCompleteWhenLoadingIsComplete(Tile(0));
    screen_->SetUIEnabled(false);
    LoadingComplete();
    EXPECT_NEAR(SecondsUntil([&] { return InputOn(); }), 4.3 + 1.5, kSlack);
    // The idle animation runs once the routine is over.
    EXPECT_EQ(screen_->idleAnims.size(), 3u);
    EXPECT_EQ(Starts("unlockPattern"), 0);
}

}  // namespace
}  // namespace kivo
