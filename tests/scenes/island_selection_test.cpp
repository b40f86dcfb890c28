/*
 * Follows a touch from a pack to its pattern tiles and on to the builder. Each test writes the
 * same single pack, opens the island, taps the pack and lets half a second pass before tapping a
 * tile. The outcome is read from the tweens, the audio button and PublicStaticVars, where an empty
 * patternFile means that no pattern was chosen.
 */
#include <gtest/gtest.h>

#include "engine/tween/tween_manager.h"
#include "game/islands/select_pattern_ui_controller.h"
#include "game/islands/selectable_pattern.h"
#include "tests/scenes/island_fixture.h"

namespace kivo {
namespace {

// WriteIsland unlocks just the first pattern, so Pattern0 can be opened and Pattern2 is locked.
const std::vector<test::TestPack> kPacks{
    {"Pack01", {"firkant_01_01_2020_10_00_00", "rund_01_01_2020_10_00_00", "hjerte_01_01_2020_10_00_00"}},
};

// The selection screen as the island scene wires it, through touches.
class IslandSelectionTest : public test::IslandFixture {
protected:
    SelectPatternUIController& Screen() const { return *Setup().selectPatternUIController; }
    SelectablePattern& Tile(const std::string& name) const { return *Named(name)->GetComponent<SelectablePattern>(); }
};

TEST_F(IslandSelectionTest, ATappedPackOpensItsPatternsAndALockedOneShakesWithItsPitch) {
    WriteIsland(kPacks);
    OpenIsland();
    Tap("Pack01");
    EXPECT_EQ(Screen().GetCurrentSelectedContentContainer(), &Pack("Pack01"));
    EXPECT_TRUE(store_.HasKey("Traffic_scroll"));
    EXPECT_EQ(Screen().GetUncompletedUnlockedPattern(), &Tile("Pattern0"));
    world_.StepSeconds(0.5);

    Tap("Pattern2");
    // Tap has already run three frames, so the shake must outlast them to be seen here.
    EXPECT_TRUE(Tweens().IsTweening(&Tile("Pattern2").lockImage->transform()));
    EXPECT_FLOAT_EQ(audio_->deletePearlsBtn->pitch(), 1.2f);
    EXPECT_TRUE(PublicStaticVars::patternFile.empty());
}

TEST_F(IslandSelectionTest, ATappedUnlockedPatternOpensItInTheBuilder) {
    WriteIsland(kPacks);
    OpenIsland();
    Tap("Pack01");
    world_.StepSeconds(0.5);
    Tap("Pattern0");
    EXPECT_EQ(PublicStaticVars::patternFile, "firkant_01_01_2020_10_00_00");
    EXPECT_FALSE(PublicStaticVars::doGrayScalePattern);
    StepUntil([&] { return IsLoaded("Builder"); }, 5.0);
}

}  // namespace
}  // namespace kivo
