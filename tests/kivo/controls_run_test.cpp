#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/io/files.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

// The menu's, the islands' and the builder's controls as `kivo --headless --script` plays them
// with the built content, each run in a data folder of its own.
class ControlsRunTest : public ::testing::Test {
protected:
    int Run(const std::string& script) {
        EXPECT_TRUE(WriteAllText(folder_ / "run.txt", script).Ok());
        const std::string command = "cd '" + folder_.path() + "' && '" + KIVO_BINARY +
                                    "' --headless --script run.txt --data-dir data --size 1280x800 >out 2>err";
        return WEXITSTATUS(std::system(command.c_str()));
    }
    std::string Err() const { return ReadAllText(folder_ / "err").value; }
    nlohmann::json Prefs(const std::string& file) const {
        return nlohmann::json::parse(ReadAllText(folder_ / file).value, nullptr, false);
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

}  // namespace
}  // namespace kivo
