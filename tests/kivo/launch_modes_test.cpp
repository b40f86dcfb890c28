// The development launch modes end to end, through the game's own island scenes and content:
// `kivo --headless --launch-mode MODE` with a script that waits for the menu.
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/io/files.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

// Each test gets a fresh folder, so progress carries over between the starts of one test but not
// from one test to the next.
class LaunchModesTest : public ::testing::Test {
protected:
    // Starts the game on the same data folder, as the player's next start would; the stored
    // progress is read back from the store's dump.
    nlohmann::json Start(const std::string& mode) {
        // The dump comes after the menu is reached, so it shows the preferences as the launch
        // mode's start-up left them.
        EXPECT_TRUE(WriteAllText(folder / "run.txt", "until scene MainMenu 30\ndump prefs prefs.json\n").Ok());
        const std::string command = std::string("cd '") + folder.path() + "' && '" + KIVO_BINARY +
                                    "' --headless --script run.txt --data-dir data --content '" + KIVO_CONTENT_DIR +
                                    "' --size 320x200 --launch-mode " + mode + " >out 2>err";
        EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 0) << ReadAllText(folder / "err").value;
        // With exceptions turned off, unreadable JSON gives a discarded value instead of a throw,
        // and the test's own expectations then fail.
        return nlohmann::json::parse(ReadAllText(folder / "prefs.json").value, nullptr, false);
    }
    static nlohmann::json Progress(const nlohmann::json& prefs) {
        // The progress record is JSON text kept as a string inside the preferences, hence the
        // second parse. Without a record the result is an empty object.
        return nlohmann::json::parse(prefs.value("game_state_V_1.1", std::string("{}")), nullptr, false);
    }
    static bool Completed(const nlohmann::json& pack) {
        // Index 2 is the third pattern counted from 0. The index alone is not enough: each listed
        // pattern must carry its completed flag too.
        bool all = pack["lastCompletedIndex"] == 2;
        for (const nlohmann::json& pattern : pack["selectablePatternStates"]) all = all && pattern["completed"] == true;
        return all;
    }

    TemporaryFolder folder;
};

TEST_F(LaunchModesTest, TheTestSavesPortOntoPiratesPacksAndAStartAfterwardsChangesNothing) {
    const nlohmann::json prefs = Start("TestPortOfVersion1Saves");
    // The top-level keys named after islands must be gone once their content has been ported.
    for (const char* island : {"Princess", "Circus", "Pirate"}) EXPECT_FALSE(prefs.contains(island)) << island;
    const nlohmann::json islands = Progress(prefs)["islandStates"];
    std::vector<std::string> ported;
    for (const auto& [island, state] : islands.items()) {
        for (const auto& [pack, packState] : state["contentContainerStates"].items()) {
            // An index of 0 means that just the first pattern of the pack is completed.
            if (packState["lastCompletedIndex"] == 0) ported.push_back(island + "/" + pack);
        }
    }
    // The JSON library iterates object keys in sorted order, so the list can be compared without
    // sorting it.
    EXPECT_EQ(ported, (std::vector<std::string>{"Pirate/Pack02", "Pirate/Pack05", "Pirate/Pack12"}));
    // With pattern 0 completed, the one after it must be open to play.
    EXPECT_EQ(islands["Pirate"]["contentContainerStates"]["Pack05"]["selectablePatternStates"][1]["unlocked"], true);

    // Comparing the whole dump shows that a second start on the same folder neither repeats the
    // port nor alters another preference. The log read next is this second run's, as the
    // redirection replaced the first.
    EXPECT_EQ(Start("Normal"), prefs);
    EXPECT_EQ(ReadAllText(folder / "err").value.find("ported saves"), std::string::npos);
}

TEST_F(LaunchModesTest, TheDemoProgressCompletesSevenIslandsAndLeavesCloudAndJungle) {
    const nlohmann::json islands = Progress(Start("CheatProgessWithMostStuffUnlocked"))["islandStates"];
    std::vector<std::string> names;
    for (const auto& [island, state] : islands.items()) {
        names.push_back(island);
        EXPECT_GE(state["contentContainerStates"].size(), 8u) << island;
        for (const auto& [pack, packState] : state["contentContainerStates"].items()) {
            EXPECT_TRUE(Completed(packState)) << island << "/" << pack;
        }
    }
    std::sort(names.begin(), names.end());
    // The exact comparison also catches an island too many, which is how the absence of Cloud and
    // Jungle is checked.
    EXPECT_EQ(names, (std::vector<std::string>{"Christmas", "Circus", "Fluorescent", "Pirate", "Princess", "Traffic",
                                               "Underwater"}));
}

}  // namespace
}  // namespace kivo
