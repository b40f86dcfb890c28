#include <sys/wait.h>

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "game/builder/board_frame.h"
#include "game/builder/color_string.h"
#include "game/builder/pattern_config.h"
#include "game/builder/peg_layout.h"
#include "game/builder/position_key.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

// The first two patterns of Pirate's second pack: a skull, then on a background.
constexpr const char* kPattern = "sekskant_09_16_2015_14_51_00";
constexpr const char* kNextPattern = "sekskant_05_23_2016_09_06_51";

std::string Content(const std::string& path) { return std::string(KIVO_CONTENT_DIR) + "/" + path; }

// The taps that build the pattern bead for bead: each colour's palette button (the pattern's
// own colours come first in the palette, in its order), then the pegs of that colour, named by
// their place in the board's layout.
std::string BeadTaps() {
    const auto pattern =
        ReadPatternConfig(kPattern, ReadAllText(Content(std::string("patterns/") + kPattern + ".txt")).value);
    EXPECT_TRUE(pattern.Ok()) << pattern.error;
    const std::string svg = "StreamingAssets/SVG/" + pattern.value.pegBoardFile;
    const auto layout = ReadPegLayout(pattern.value.pegBoardFile, ReadAllText(Content(svg)).value, kBuilderScaleFactor);
    EXPECT_TRUE(layout.Ok()) << layout.error;
    if (!pattern.Ok() || !layout.Ok()) return "";
    std::map<std::string, std::size_t> pegOfKey;
    for (std::size_t i = 0; i < layout.value.pegs.size(); ++i) pegOfKey[PositionKey(layout.value.pegs[i].x, layout.value.pegs[i].y)] = i;

    std::string taps;
    for (std::size_t colour = 0; colour < pattern.value.usedColors.size(); ++colour) {
        taps += "tap @Colour" + std::to_string(colour) + "\n";
        for (const PatternBead& bead : pattern.value.beads) {
            if (bead.color != pattern.value.usedColors[colour]) continue;
            EXPECT_TRUE(pegOfKey.contains(bead.key)) << bead.key;
            taps += "tap peg:" + std::to_string(pegOfKey[bead.key]) + "\n";
        }
    }
    return taps;
}

// A child's road through the game, as the automation driver plays it: the menu, an island, a
// pack, its first pattern, the beads that match, the iron, and back on the island, where the
// pack's next pattern unlocks and the progress record keeps it.
TEST(IslandsEndToEndTest, AFinishedPatternBringsTheChildBackToTheIslandWithTheNextOneUnlocked) {
    TemporaryFolder folder;
    const std::string script = "until scene MainMenu 20\n"
                               "wait 3\n"
                               "tap @Pirate\n"
                               "until scene Island 20\n"
                               "tap @Pack02\n"
                               "wait 1\n"
                               "tap @Pattern0\n"
                               "until scene Builder 20\n"
                               "wait 3\n" +  // the board drops in
                               BeadTaps() +
                               "wait 1\n"
                               "tap @IronButton\n"
                               "wait 2.5\n"
                               "drag @Iron peg:112 1\n"
                               "until log \"searching for finished content container: " + kPattern + "\" 20\n"
                               "until scene Island 20\n"
                               "wait 10\n";  // the completion and the unlock play
    ASSERT_TRUE(WriteAllText(folder / "run.txt", script).Ok());
    const std::string command = std::string("cd '") + folder.path() + "' && '" + KIVO_BINARY +
                                "' --headless --script run.txt --data-dir data --content '" + KIVO_CONTENT_DIR +
                                "' --size 1280x800 >out 2>err";
    ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 0) << ReadAllText(folder / "err").value;

    // The record as the store wrote it to disk, so the next start finds it.
    const nlohmann::json store = nlohmann::json::parse(ReadAllText(folder / "data/preferences.json").value, nullptr, false);
    ASSERT_TRUE(store.is_object());
    nlohmann::json record;
    for (const nlohmann::json& entry : store.value("entries", nlohmann::json::array())) {
        if (entry.value("key", "") == "game_state_V_1.1") record = nlohmann::json::parse(entry.value("string", ""), nullptr, false);
    }
    const nlohmann::json& pack = record["islandStates"]["Pirate"]["contentContainerStates"]["Pack02"];
    ASSERT_TRUE(pack.is_object()) << record.dump();
    const nlohmann::json& patterns = pack["selectablePatternStates"];
    EXPECT_EQ(pack["lastCompletedIndex"], 0);
    EXPECT_EQ(patterns[0]["spritePath"], kPattern);
    EXPECT_EQ(patterns[0]["completed"], true);
    EXPECT_EQ(patterns[1]["spritePath"], kNextPattern);
    EXPECT_EQ(patterns[1]["unlocked"], true);
    EXPECT_EQ(patterns[1]["completed"], false);
    EXPECT_EQ(patterns[2]["unlocked"], false);
}

}  // namespace
}  // namespace kivo
