/*
 * Writes to a set of static fields, calls Reset, and compares each of those fields with the
 * literal it must hold again. Because the fields are static, whatever one test or game leaves in
 * them is seen by the next one in the same process.
 */
#include "game/frame/public_static_vars.h"

#include <gtest/gtest.h>

#include "game/progress/game_state.h"

namespace kivo {
namespace {

// Tests run many games in one process: the reset must give back every field as a process
// starts with it, the notch offsets too, whatever a game left.
TEST(PublicStaticVarsTest, ResetGivesBackEveryFieldAsAProcessStartsWithIt) {
    // Each value set here differs from the one expected after Reset. A field set to its own start
    // value would pass even if Reset skipped it.
    PublicStaticVars::pegBoardName = "hjerte.svg";
    PublicStaticVars::patternFile = "hjerte";
    PublicStaticVars::island = "Cloud";
    PublicStaticVars::doGrayScalePattern = true;
    PublicStaticVars::grayScalePatternFromIsland = std::make_shared<SelectablePatternState>();
    PublicStaticVars::returningFromBuilder = true;
    PublicStaticVars::activeSeason = Seasons::winter;
    PublicStaticVars::hasNotch = true;
    PublicStaticVars::notchOffset = 1.0f;
    PublicStaticVars::builderNotchOffset = 2.0f;
    PublicStaticVars::patternAtlasReady = true;
    PublicStaticVars::isProcessingPegs = true;
    PublicStaticVars::isWaitingForIsland = true;

    PublicStaticVars::Reset();
    EXPECT_EQ(PublicStaticVars::pegBoardName, "stjerne.svg");
    EXPECT_EQ(PublicStaticVars::patternFile, "");
    EXPECT_EQ(PublicStaticVars::island, "");
    EXPECT_FALSE(PublicStaticVars::doGrayScalePattern);
    EXPECT_EQ(PublicStaticVars::grayScalePatternFromIsland, nullptr);
    EXPECT_FALSE(PublicStaticVars::returningFromBuilder);
    EXPECT_EQ(PublicStaticVars::activeSeason, Seasons::summer);
    EXPECT_FALSE(PublicStaticVars::hasNotch);
    // Not every start value is zero or empty: a Reset that merely cleared the fields would fail on
    // both offsets and on pegBoardName.
    EXPECT_EQ(PublicStaticVars::notchOffset, 100.0f);
    EXPECT_EQ(PublicStaticVars::builderNotchOffset, 70.0f);
    EXPECT_FALSE(PublicStaticVars::patternAtlasReady);
    EXPECT_FALSE(PublicStaticVars::isProcessingPegs);
    EXPECT_FALSE(PublicStaticVars::isWaitingForIsland);
}

}  // namespace
}  // namespace kivo
