#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/io/files.h"
#include "tests/engine/io/temporary_folder.h"
#include "tests/kivo/run_scripts.h"

namespace kivo {
namespace {

using test::kOpenTheStarBoard;
using test::kStarBoardWithABead;

// From the star board with a bead on: the iron over the paper and lifted, and the menu again,
// open on the new piece.
const std::string kIronTheStarBoard = kStarBoardWithABead +
                                      "tap @IronButton\n"
                                      "wait 2\n"
                                      "drag @Iron 500 350 0.5\n"
                                      "until log \"Done\" 10\n"
                                      "until scene MainMenu 20\n";

// The menu's, the islands' and the builder's controls as `kivo --headless --script` plays them
// with the built content, each run in a data folder of its own.
class ControlsRunTest : public ::testing::Test {
protected:
    int Run(const std::string& script, const std::string& size = "1280x800") {
        EXPECT_TRUE(WriteAllText(folder_ / "run.txt", script).Ok());
        const std::string command = "cd '" + folder_.path() + "' && '" + KIVO_BINARY +
                                    "' --headless --script run.txt --data-dir data --size " + size + " >out 2>err";
        return WEXITSTATUS(std::system(command.c_str()));
    }
    std::string Err() const { return ReadAllText(folder_ / "err").value; }
    nlohmann::json Prefs(const std::string& file) const {
        return nlohmann::json::parse(ReadAllText(folder_ / file).value, nullptr, false);
    }

    // The progress record as the store wrote it to disk; null when none was written.
    nlohmann::json StoredProgress() const {
        const nlohmann::json store =
            nlohmann::json::parse(ReadAllText(folder_ / "data/preferences.json").value, nullptr, false);
        for (const nlohmann::json& entry : store.value("entries", nlohmann::json::array())) {
            if (entry.value("key", "") == "game_state_V_1.1") return nlohmann::json::parse(entry.value("string", ""));
        }
        return nullptr;
    }

    // Whether the object whose path ends in `path` was active in a `dump tree` file.
    bool Active(const std::string& file, const std::string& path) const {
        const nlohmann::json tree = nlohmann::json::parse(ReadAllText(folder_ / file).value, nullptr, false);
        for (const nlohmann::json& scene : tree.value("scenes", nlohmann::json::array())) {
            for (const nlohmann::json& object : scene.value("objects", nlohmann::json::array())) {
                const std::string found = object.value("path", "");
                if (found == path || found.ends_with("/" + path)) return object.value("active", false);
            }
        }
        ADD_FAILURE() << path << " is not in " << file;
        return false;
    }

    TemporaryFolder folder_;
};

TEST_F(ControlsRunTest, EachTapOnTheMuteButtonTogglesTheSoundOnce) {
    ASSERT_EQ(Run("until scene MainMenu 20\n"
                  "wait 3\n"
                  "tap @MuteButton\n"
                  "wait 2\n"
                  "dump prefs muted.json\n"
                  "tap @MuteButton\n"
                  "wait 2\n"
                  "dump prefs unmuted.json\n"),
              0)
        << Err();
    EXPECT_EQ(Prefs("muted.json").value("Mute", -1), 1);
    EXPECT_EQ(Prefs("unmuted.json").value("Mute", -1), 0);
}

// Traffic's eighth pack is grey throughout: its second pattern is opened and left with the back
// button, then a free board is ironed; the piece is made, and the grey pattern stays unmade.
TEST_F(ControlsRunTest, AGrayscalePatternLeftWithTheBackButtonIsNotCompletedByALaterPiece) {
    ASSERT_EQ(Run(std::string("until scene MainMenu 20\n"
                              "wait 3\n"
                              "tap @Traffic\n"
                              "until scene Island 20\n"
                              "drag 900 600 300 600 0.5\n"  // the eighth pack is further right
                              "wait 2\n"
                              "tap @Pack08\n"
                              "wait 1\n"
                              "tap @Pattern1\n"
                              "until scene Builder 20\n"
                              "wait 3\n"
                              "tap @BackButton\n"
                              "until scene Island 20\n"
                              "wait 1\n"
                              "tap @MenuKivo\n") +
                  kIronTheStarBoard + "wait 1\n"),
              0)
        << Err();
    EXPECT_EQ(ListFiles(folder_ / "data/Pearls", "*.bytes").value.size(), 1u);
    const nlohmann::json progress = StoredProgress();
    if (!progress.is_null()) {
        const nlohmann::json& pack = progress["islandStates"]["Traffic"]["contentContainerStates"]["Pack08"];
        EXPECT_EQ(pack["selectablePatternStates"][1].value("completed", false), false) << pack.dump();
    }
}

// A designer's export with no mail settings ends in the error dialog over the board; closing it
// leaves no bead behind its close button, so the next export holds the one bead placed.
TEST_F(ControlsRunTest, ClosingTheCreatorsDialogPutsNoStrayBeadIntoTheNextExport) {
    ASSERT_TRUE(CreateDirectory(folder_ / "data").Ok());
    ASSERT_TRUE(WriteAllText(folder_ / "data/settings.json", R"({"creatorMode": true})").Ok());
    ASSERT_EQ(::chmod((folder_ / "data/settings.json").c_str(), 0600), 0);
    ASSERT_EQ(Run(kStarBoardWithABead +
                  "tap @PatternSaveButton\n"
                  "until log \"ERROR: \" 60\n"
                  "wait 0.5\n"
                  "tap @ErrorCloseButton\n"
                  "wait 1\n"
                  "tap @PatternSaveButton\n"
                  "until log \"ERROR: \" 60\n"),
              0)
        << Err();
    const std::vector<std::string> texts = ListFiles(folder_ / "data/Patterns", "*.txt").value;
    ASSERT_EQ(texts.size(), 2u);
    for (const std::string& text : texts) {
        const std::string pattern = ReadAllText(text).value;
        EXPECT_EQ(std::count(pattern.begin(), pattern.end(), '*'), 1) << pattern;
    }
}

// On a narrow screen the open drawer's handle lies over the star board: tapping it open and shut
// places no bead, so the board is left empty and no snapshot of it is kept.
TEST_F(ControlsRunTest, TapsOnTheDrawerHandlePlaceNoBead) {
    ASSERT_EQ(Run(kOpenTheStarBoard +
                      "wait 3\n"
                      "tap @DrawerHandle\n"
                      "wait 1\n"
                      "tap @DrawerHandle\n"
                      "wait 1\n"
                      "tap @BackButton\n"
                      "until scene MainMenu 20\n"
                      "dump prefs prefs.json\n",
                  "800x768"),
              0)
        << Err();
    const nlohmann::json prefs = Prefs("prefs.json");
    EXPECT_FALSE(prefs.contains("Pegboard_stjerne.svg")) << prefs.dump();
}

// The back key goes back one step wherever the child is, as the screen's own back control does,
// and does nothing while the loading screen is up: pressed while the builder loads, it neither
// quits the menu nor leaves the builder; in the builder it keeps the board and goes to the menu;
// on an island it closes the pack's selection screen, then goes to the menu; there it quits.
TEST_F(ControlsRunTest, TheBackKeyGoesBackOneStepFromTheBuilderAndAnIsland) {
    ASSERT_EQ(Run("until scene MainMenu 20\n"
                  "wait 6\n"
                  "tap @RainbowRing/BoardRing/stjerne\n"
                  "frames 20\n"
                  "back\n"
                  "frames 30\n"
                  "back\n"
                  "until scene Builder 20\n"
                  "wait 3\n"
                  "tap peg:0\n"
                  "wait 1\n"
                  "back\n"
                  "until scene MainMenu 20\n"
                  "dump prefs left.json\n"
                  "wait 3\n"
                  "tap @Pirate\n"
                  "until scene Island 20\n"
                  "wait 1\n"
                  "tap @Pack02\n"
                  "wait 1\n"
                  "dump tree open.json\n"
                  "back\n"
                  "wait 1\n"
                  "dump tree closed.json\n"
                  "back\n"
                  "until scene MainMenu 20\n"
                  "wait 6\n"
                  "back\n"),
              0)
        << Err();
    EXPECT_TRUE(Prefs("left.json").contains("Pegboard_stjerne.svg")) << "the board is kept, as its back button keeps it";
    EXPECT_TRUE(Active("open.json", "SelectPatternUI/Container"));
    EXPECT_FALSE(Active("closed.json", "SelectPatternUI/Container"));
    EXPECT_NE(Err().find("app quit"), std::string::npos) << Err();
}

// Back from ironing, the menu shows the new piece: the key closes the inspection, then the
// gallery, then quits.
TEST_F(ControlsRunTest, TheBackKeyClosesTheInspectionThenTheGalleryThenQuits) {
    ASSERT_EQ(Run(kIronTheStarBoard +
                  "wait 3\n"
                  "dump tree presented.json\n"
                  "back\n"
                  "wait 3\n"
                  "dump tree inspected.json\n"
                  "back\n"
                  "wait 3\n"
                  "dump tree closed.json\n"
                  "back\n"),
              0)
        << Err();
    EXPECT_TRUE(Active("presented.json", "CloseInspectionButton"));
    EXPECT_FALSE(Active("inspected.json", "CloseInspectionButton"));
    EXPECT_TRUE(Active("inspected.json", "CloseGalleryButton"));
    EXPECT_FALSE(Active("closed.json", "CloseGalleryButton"));
    EXPECT_TRUE(Active("closed.json", "OpenGalleryButton"));
    EXPECT_NE(Err().find("app quit"), std::string::npos) << Err();
}

}  // namespace
}  // namespace kivo
