/*
 * Checks the helper that completes a share of an island's packs. Each test stores an island
 * directly in the global game state, calls the helper with a share from 0 to 1, then counts the
 * packs that came out fully completed and looks at what was logged. The state is global, so the
 * fixture resets it before and after each test.
 */
#include "game/islands/demo_progress.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/store/preferences.h"
#include "game/progress/game_state.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

class DemoProgressTest : public testing::Test {
protected:
    DemoProgressTest() {
        Preferences::OpenInstance(data.path());
        GameState::ResetInstanceForTesting();
        // A fixed seed gives the same draws in each run, so the bounds of the half share cannot
        // fail by chance.
        Random::Default().Seed(20150916);
    }
    ~DemoProgressTest() override { GameState::ResetInstanceForTesting(); }

    // An island of packs of three patterns as they register (the first unlocked), and one
    // stored pack without its list.
    void AddIsland(const std::string& name, int packs) {
        auto island = std::make_shared<IslandState>();
        for (int i = 0; i < packs; ++i) {
            auto pack = std::make_shared<ContentContainerState>();
            auto& patterns = pack->selectablePatternStates.emplace();
            for (int j = 0; j < 3; ++j) patterns.push_back(std::make_shared<SelectablePatternState>());
            patterns[0]->unlocked = true;
            island->contentContainerStates.Add("Pack" + std::to_string(i), pack);
        }
        // This pack's list stays absent, the case in which the helper has nothing to complete and
        // must log.
        island->contentContainerStates.Add("Stored", std::make_shared<ContentContainerState>());
        GameState::Instance().islandStates.Add(name, island);
    }
    int CompletedPacks(const std::string& name) {
        int completed = 0;
        for (const auto& [key, pack] : (*GameState::Instance().islandStates.Find(name))->contentContainerStates) {
            // The pack without a list is skipped, so Pirate counts 21 although it stores 22.
            if (!pack->selectablePatternStates) continue;
            // Complete means all of it: the last index at 2, the last of three, and each pattern
            // both unlocked and completed.
            bool all = pack->lastCompletedIndex == 2;
            for (const auto& pattern : *pack->selectablePatternStates) all = all && pattern->unlocked && pattern->completed;
            completed += all ? 1 : 0;
        }
        return completed;
    }

    TemporaryFolder data;
    LogCapture log;
};

TEST_F(DemoProgressTest, AFullShareCompletesEveryPackAndNoneCompletesNothing) {
    AddIsland("Pirate", 21);
    AddIsland("Cloud", 8);
    SetIslandStateCompletePercentageWithATouchOfRandom("Pirate", 1.0f);
    SetIslandStateCompletePercentageWithATouchOfRandom("Cloud", 0.0f);
    EXPECT_EQ(CompletedPacks("Pirate"), 21);
    EXPECT_EQ(CompletedPacks("Cloud"), 0);
    EXPECT_TRUE(log.Contains("The pack Stored of Pirate has no patterns to complete"));
    EXPECT_FALSE(log.ContainsText("of Cloud")) << "a pack left alone says nothing";
}

TEST_F(DemoProgressTest, AHalfShareCompletesSomePacksByOneDrawEach) {
    AddIsland("Circus", 40);
    SetIslandStateCompletePercentageWithATouchOfRandom("Circus", 0.5f);
    // A single draw for the whole island would give 0 or 40. The bounds lie far from an even split
    // of 20, so they reject that without depending on the exact draws.
    EXPECT_GT(CompletedPacks("Circus"), 5);
    EXPECT_LT(CompletedPacks("Circus"), 35);
}

TEST_F(DemoProgressTest, AnIslandWithoutProgressIsLeftAloneAndLogged) {
    SetIslandStateCompletePercentageWithATouchOfRandom("Jungle", 1.0f);
    // Looking up an island that has no progress must not create an entry for it.
    EXPECT_TRUE(GameState::Instance().islandStates.Empty());
    EXPECT_TRUE(log.Contains("No progress of the island Jungle to complete"));
}

}  // namespace
}  // namespace kivo
