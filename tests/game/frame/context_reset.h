/*
 * Puts the shared static fields back to fixed start values; statics outlive a test, so
 * FrameFixture calls this both before and after its tests to keep leftovers of one from steering
 * the next.
 */
#pragma once

#include "game/frame/public_static_vars.h"

namespace kivo::test {

// The shared context as a new process starts it.
inline void ResetPublicStaticVars() {
    PublicStaticVars::pegBoardName = "stjerne.svg";
    PublicStaticVars::patternFile = "";
    PublicStaticVars::island = "";
    PublicStaticVars::doGrayScalePattern = false;
    PublicStaticVars::grayScalePatternFromIsland = nullptr;
    PublicStaticVars::returningFromBuilder = false;
    PublicStaticVars::activeSeason = Seasons::summer;
    PublicStaticVars::hasNotch = false;
    PublicStaticVars::patternAtlasReady = false;
    PublicStaticVars::isProcessingPegs = false;
    PublicStaticVars::isWaitingForIsland = false;
}

}  // namespace kivo::test
