/*
 * Runs the built game as a separate process through the shell and judges it from outside: by its
 * exit status, its stderr and the files it leaves in a temporary folder. The scripted tests write
 * a script into that folder and start the game there, so relative paths in scripts and options
 * land inside it. One test repeats its script in a window on a virtual display and compares the
 * two pictures, and the last starts the game with no display at all.
 */
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "engine/io/png.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

// `kivo --headless --script` as end-to-end tests and CI run it.
class AutomationRunTest : public ::testing::Test {
protected:
    // Returns the game's exit status. The redirections belong to the command after the cd, so out
    // and err are written in the test's folder, and each run overwrites those of the run before.
    // The script is checked with EXPECT because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    int Run(const std::string& script, const std::string& options = "") {
        EXPECT_TRUE(WriteAllText(folder / "run.txt", script).Ok());
        const std::string command = std::string("cd '") + folder.path() + "' && '" + KIVO_BINARY +
                                    "' --headless --script run.txt --data-dir data --content content " + options +
                                    " >out 2>err";
        return WEXITSTATUS(std::system(command.c_str()));
    }
    std::string Err() { return ReadAllText(folder / "err").value; }

    TemporaryFolder folder;
};

TEST_F(AutomationRunTest, AScriptDrivesTheGameToItsEndAndLeavesItsFiles) {
    const int status = Run(
        "# the start-up, one look and the store\n"
        "until log \"Kivo started headless\" 1\n"
        "expect scene Startup\n"
        "wait 0.5\n"
        "tap 10 10\n"
        "screenshot shots/start.png\n"
        "dump prefs prefs.json\n"
        "dump tree tree.json\n",
        "--size 320x200 --frame-stats stats.txt");
    ASSERT_EQ(status, 0) << Err();
    const Result<RgbaImage> shot = ReadPngFile(folder / "shots/start.png");
    ASSERT_TRUE(shot.Ok()) << shot.error;
    EXPECT_EQ(shot.value.width, 320);
    EXPECT_EQ(shot.value.height, 200);
    EXPECT_TRUE(FileExists(folder / "prefs.json"));
    EXPECT_NE(ReadAllText(folder / "tree.json").value.find("\"Startup\""), std::string::npos);

    std::ifstream stats(folder / "stats.txt");
    std::string line;
    // Lines starting with # are not frames. Half a second gives 30 frames at 60 a second and the
    // tap adds 2, which makes 32, so the until line, the screenshot and the dumps must add none.
    int frames = 0;
    while (std::getline(stats, line)) frames += line.starts_with('#') ? 0 : 1;
    EXPECT_EQ(frames, 32);  // half a second, then the tap's two frames
}

TEST_F(AutomationRunTest, AFailingLineEndsTheRunWithItsNumberAndReason) {
    EXPECT_EQ(Run("wait 0.1\nuntil scene Builder 0.5\nquit\n"), 1);
    EXPECT_NE(Err().find("run.txt:2: until scene Builder 0.5: not ready within 0.5 s: scene \"Builder\" is not loaded"),
              std::string::npos)
        << Err();
}

TEST_F(AutomationRunTest, AMistakeAnywhereInTheScriptStopsItBeforeItRuns) {
    EXPECT_EQ(Run("wait 0.1\ndump prefs\n"), 1);
    EXPECT_NE(Err().find("kivo: run.txt:2: dump prefs: FILE is missing"), std::string::npos) << Err();
    EXPECT_EQ(Err().find("Kivo started"), std::string::npos) << "nothing ran";
}

// The same script in a window, in real time on a display of the test's own: its log, its frame
// statistics and its screenshots, which read the window's picture as the headless run reads its own.
TEST_F(AutomationRunTest, AScriptRunsInAWindowToo) {
    // The awaited text leaves out the word headless, so that the one script suits both runs.
    const std::string script =
        "until log \"Kivo started\" 5\n"
        "wait 0.5\n"
        "screenshot shots/start.png\n"
        "wait 0.1\n"
        "screenshot shots/again.png\n";
    ASSERT_EQ(Run(script, "--size 320x200"), 0) << Err();
    // Read into memory now, because the window run writes its own picture to the same path.
    const Result<RgbaImage> headless = ReadPngFile(folder / "shots/start.png");
    ASSERT_TRUE(headless.Ok()) << headless.error;

    EXPECT_TRUE(WriteAllText(folder / "run.txt", script).Ok());
    // Run always passes --headless, so the command is built here. The -a option lets xvfb-run pick
    // a free display number, and the separate data folder keeps what the headless run stored out
    // of this one.
    const std::string command = std::string("cd '") + folder.path() +
                                "' && xvfb-run -a -s '-screen 0 640x480x24' '" + KIVO_BINARY +
                                "' --script run.txt --data-dir window-data --content content --size 320x200"
                                " --frame-stats stats.txt >out 2>err";
    ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 0) << Err();
    std::ifstream stats(folder / "stats.txt");
    std::string line;
    int frames = 0;
    while (std::getline(stats, line)) frames += line.starts_with('#') ? 0 : 1;
    // In real time the frame count depends on the machine, so only a low bound is checked: the
    // waits add up to 0.6 s, about 36 frames at 60 a second.
    EXPECT_GT(frames, 10);
    for (const char* name : {"shots/start.png", "shots/again.png"}) {
        const Result<RgbaImage> window = ReadPngFile(folder / name);
        ASSERT_TRUE(window.Ok()) << window.error;
        ASSERT_EQ(window.value.width, 320);
        ASSERT_EQ(window.value.height, 200);
        // The start-up's backdrop at a corner, whatever its logo is doing.
        EXPECT_EQ(window.value.pixels.front(), headless.value.pixels.front()) << name;
        EXPECT_EQ(window.value.pixels.back(), headless.value.pixels.back()) << name;
    }
}

TEST(KivoWithoutADisplayTest, SaysSoInOneLineAndPointsToTheHeadlessMode) {
    TemporaryFolder folder;
    // The variables are removed so that the test also finds no display when it is started from a
    // desktop session. The whole of stderr is compared, so one extra line of log would fail it.
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '") + KIVO_BINARY +
                                "' --data-dir '" + folder.path() + "' >/dev/null 2>'" + (folder / "err") + "'";
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 1);
    EXPECT_EQ(ReadAllText(folder / "err").value,
              "kivo: no display to open a window on (neither X11 nor Wayland); see the game without one: kivo "
              "--headless --demo DIR\n");
}

}  // namespace
}  // namespace kivo
