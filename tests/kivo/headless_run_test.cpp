/*
 * Runs the built binary through the shell and judges it by its exit status, its log on standard
 * error and the files it leaves behind. The runs within a test share one temporary folder, which
 * is data folder, content folder and home of the captured output at once. A test can therefore
 * prepare a store or a settings file before a run and read the result after it. Each run
 * overwrites the captured output, so the log has to be read before the next run starts.
 */
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "engine/store/preferences.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

// `kivo --headless` as a player's machine runs it, in a data folder of its own.
class HeadlessRunTest : public ::testing::Test {
protected:
    int Run(const std::string& options) {
        // The paths are quoted so that spaces in them survive the shell, while the options stay
        // bare so that the shell splits them: "--launch-mode Fast" arrives as two arguments.
        const std::string command = std::string("'") + KIVO_BINARY + "' " + options + " --data-dir '" + data.path() +
                                    "' --content '" + data.path() + "' >'" + (data / "out") + "' 2>'" +
                                    (data / "err") + "'";
        // std::system returns a wait status, not the exit code, so the code has to be taken out of
        // it before it can be compared with 0 or 2.
        return WEXITSTATUS(std::system(command.c_str()));
    }
    std::string Err() { return ReadAllText(data / "err").value; }
    std::string StoreFile() { return data / Preferences::kFileName; }

    TemporaryFolder data;
};

TEST_F(HeadlessRunTest, RunsTheStartUpForTheGivenSecondsAndAsksForTheMenu) {
    ASSERT_EQ(Run("--headless --seconds 4.5"), 0) << Err();
    const std::string err = Err();
    EXPECT_NE(err.find("Kivo started headless in launch mode Normal for 4.5 s."), std::string::npos) << err;
    EXPECT_NE(err.find("disabling multitouch"), std::string::npos) << err;
    // 270 frames in 4.5 s are 60 a second, so a different headless frame rate changes this number.
    EXPECT_NE(err.find("Stopped after 270 frames."), std::string::npos) << err;
}

TEST_F(HeadlessRunTest, ClearAllProgressLeavesAnEmptyStoreOnDisk) {
    {
        // The block ends the life of this store before the game opens the same file.
        Preferences store(StoreFile());
        store.SetString("game_state_V_1.1", "{\"islandStates\":{}}");
        store.SetInt("Mute", 1);
        ASSERT_TRUE(store.Save().Ok());
    }
    ASSERT_EQ(Run("--headless --seconds 1 --launch-mode ClearAllProgress"), 0) << Err();
    Preferences reread(StoreFile());
    EXPECT_EQ(reread.ToJson(), "{}");
}

// The creator mode from the option or the settings file; a settings file others may read is
// warned about, its password never shown.
TEST_F(HeadlessRunTest, ReadsTheCreatorSettings) {
    // The run without any creator setting comes first, because settings.json stays in the folder
    // once it is written.
    ASSERT_EQ(Run("--headless --seconds 0.1"), 0) << Err();
    EXPECT_EQ(Err().find("creator mode is on"), std::string::npos) << Err();
    ASSERT_EQ(Run("--headless --seconds 0.1 --creator"), 0) << Err();
    EXPECT_NE(Err().find("The creator mode is on"), std::string::npos) << Err();

    ASSERT_TRUE(WriteAllText(data / "settings.json", R"({"creatorMode": true, "smtpPassword": "s3cret"})").Ok());
    // Mode 0644 lets group and others read the file, which is what brings up the warning; setting
    // it here keeps the test independent of the umask.
    ASSERT_EQ(::chmod((data / "settings.json").c_str(), 0644), 0);
    ASSERT_EQ(Run("--headless --seconds 0.1"), 0) << Err();
    EXPECT_NE(Err().find("The creator mode is on"), std::string::npos) << Err();
    EXPECT_NE(Err().find("settings.json can be read by other users"), std::string::npos) << Err();
    EXPECT_EQ(Err().find("s3cret"), std::string::npos) << Err();
}

TEST_F(HeadlessRunTest, RefusesOptionsItDoesNotKnow) {
    const std::pair<const char*, const char*> cases[] = {
        {"--launch-mode Fast", "kivo: unknown launch mode \"Fast\""},
        {"--seconds -1", "kivo: --seconds wants a number of seconds above 0, not \"-1\""},
        {"--seconds soon", "kivo: --seconds wants a number of seconds above 0, not \"soon\""},
        {"--window", "kivo: unknown option --window"},
    };
    for (const auto& [options, message] : cases) {
        EXPECT_EQ(Run(options), 2) << options;
        EXPECT_NE(Err().find(message), std::string::npos) << Err();
        EXPECT_NE(Err().find("usage: kivo"), std::string::npos) << Err();
    }
    // The folder is new for this test, so a store file could only come from one of the refused
    // runs.
    EXPECT_FALSE(FileExists(StoreFile())) << "nothing ran";
}

}  // namespace
}  // namespace kivo
