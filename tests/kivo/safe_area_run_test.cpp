/*
 * Starts the real program headless for one screen shape after another and leaves the judging to
 * the walk script. Each case writes the script into a fresh temporary folder, runs the binary
 * there through the shell with that case's size and notch, and checks the exit status. A status
 * other than zero fails the case and prints what the run wrote to its error output.
 */
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

// Every scene's controls, where a child meets them, whole inside the safe area: the menu, the
// builder with its palette and navigation mode, the new piece's inspection and the gallery, an
// island with its strip and the selection screen of a pack.
constexpr const char* kWalk = R"(until scene MainMenu 20
wait 2.5
expect safe @MuteButton
tap @stjerne
until scene Builder 20
wait 1.5
expect safe @BackButton
expect safe @ZoomButton
expect safe @DeleteButton
expect safe @DeleteAllButton
expect safe @IronButton
expect safe @DrawerHandle
expect safe @Colour0
tap @ZoomButton
wait 0.6
expect safe @ZoomSlider
expect safe @ExitNavButton
tap @ExitNavButton
wait 0.6
tap @Colour0
tap peg:0
tap @IronButton
wait 2
drag @Iron peg:0 1
until log "ironing ended" 10
until scene MainMenu 20
wait 2.5
expect safe @PhotoButton
expect safe @DeleteButton
expect safe @CloseInspectionButton
tap @CloseInspectionButton
wait 3
expect safe @CloseGalleryButton
tap @CloseGalleryButton
wait 3
expect safe @OpenGalleryButton
tap @Traffic
until scene Island 20
wait 1
expect safe @MenuKivo
expect safe @Circus
tap @Pack01
wait 1.5
expect safe @Pattern0
expect safe @BackButton
)";

struct ScreenCase {
    // Width and height as --size takes them; the text also becomes part of the test's name.
    const char* size;
    int notch;
};

class SafeAreaRunTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(SafeAreaRunTest, EveryControlAChildMeetsLiesInsideTheSafeArea) {
    TemporaryFolder folder;
    ASSERT_TRUE(WriteAllText(folder / "walk.txt", kWalk).Ok());
    // The cd comes first because walk.txt, data, out and err are relative and have to land in the
    // temporary folder.
    const std::string command = std::string("cd '") + folder.path() + "' && XDG_PICTURES_DIR='" +
                                (folder / "pictures") + "' '" + KIVO_BINARY +
                                "' --headless --script walk.txt --data-dir data --size " + GetParam().size +
                                " --notch " + std::to_string(GetParam().notch) + " >out 2>err";
    // std::system returns a wait status, so the exit code has to be taken out of it.
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 0) << ReadAllText(folder / "err").value;
}

INSTANTIATE_TEST_SUITE_P(Screens, SafeAreaRunTest,
                         ::testing::Values(ScreenCase{"1280x800", 60}, ScreenCase{"2400x1080", 80}, ScreenCase{"1024x768", 0}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             // Gives names such as 1280x800_notch60, from letters, digits and
                             // underscores as GoogleTest requires.
                             return std::string(info.param.size) + "_notch" + std::to_string(info.param.notch);
                         });

}  // namespace
}  // namespace kivo
