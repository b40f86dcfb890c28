#pragma once

#include <memory>
#include <string>

#include "game/frame/seasons.h"

namespace kivo {

struct SelectablePatternState;

// The fields of PublicStaticVars with the values every process starts from.
struct SharedContext {
    // The free pegboard's file name, ".svg" included; empty while a pattern is built.
    std::string pegBoardName = "stjerne.svg";
    // The pattern's name after "Patterns/"; empty for a free pegboard.
    std::string patternFile;
    std::string island;
    bool doGrayScalePattern = false;
    // The very progress entry of the pattern opened in grayscale from an island.
    std::shared_ptr<SelectablePatternState> grayScalePatternFromIsland;
    bool returningFromBuilder = false;
    Seasons activeSeason = Seasons::summer;
    bool hasNotch = false;
    float notchOffset = 100.0f;
    float builderNotchOffset = 70.0f;
    bool patternAtlasReady = false;
    bool isProcessingPegs = false;
    // The island scene's asset has been asked for and has not arrived; the loading screen
    // waits for it as for the builder's pegs (isProcessingPegs is the builder's alone).
    bool isWaitingForIsland = false;
};

// The choices and facts that outlive a scene change; never stored, so every process starts
// from the values of SharedContext. Read and written directly, by the names below.
struct PublicStaticVars {
    static inline SharedContext context;

    static inline std::string& pegBoardName = context.pegBoardName;
    static inline std::string& patternFile = context.patternFile;
    static inline std::string& island = context.island;
    static inline bool& doGrayScalePattern = context.doGrayScalePattern;
    static inline std::shared_ptr<SelectablePatternState>& grayScalePatternFromIsland =
        context.grayScalePatternFromIsland;
    static inline bool& returningFromBuilder = context.returningFromBuilder;
    static inline Seasons& activeSeason = context.activeSeason;
    static inline bool& hasNotch = context.hasNotch;
    static inline float& notchOffset = context.notchOffset;
    static inline float& builderNotchOffset = context.builderNotchOffset;
    static inline bool& patternAtlasReady = context.patternAtlasReady;
    static inline bool& isProcessingPegs = context.isProcessingPegs;
    static inline bool& isWaitingForIsland = context.isWaitingForIsland;

    // Every field back to its value at process start, as for a new game in the same process
    // (tests run many).
    static void Reset() { context = SharedContext{}; }
};

}  // namespace kivo
