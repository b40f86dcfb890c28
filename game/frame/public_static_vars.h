#pragma once

#include <memory>
#include <string>

#include "game/frame/seasons.h"

namespace kivo {

struct SelectablePatternState;

// The choices and facts that outlive a scene change; never stored, so every process starts
// from these values. Read and written directly.
struct PublicStaticVars {
    // The free pegboard's file name, ".svg" included; empty while a pattern is built.
    static inline std::string pegBoardName = "stjerne.svg";
    // The pattern's name after "Patterns/"; empty for a free pegboard.
    static inline std::string patternFile;
    static inline std::string island;
    static inline bool doGrayScalePattern = false;
    // The very progress entry of the pattern opened in grayscale from an island.
    static inline std::shared_ptr<SelectablePatternState> grayScalePatternFromIsland;
    static inline bool returningFromBuilder = false;
    static inline Seasons activeSeason = Seasons::summer;
    static inline bool hasNotch = false;
    static inline float notchOffset = 100.0f;
    static inline float builderNotchOffset = 70.0f;
    static inline bool patternAtlasReady = false;
    static inline bool isProcessingPegs = false;
    // The island scene's asset has been asked for and has not arrived; the loading screen
    // waits for it as for the builder's pegs (isProcessingPegs is the builder's alone).
    static inline bool isWaitingForIsland = false;
};

}  // namespace kivo
