#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "engine/io/folder_lock.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

constexpr const char* kInUse = " is in use by another copy of the game";

// A copy of the game that, let run, stores a choice: the sound muted from the menu.
int RunMutingCopy(const TemporaryFolder& folder, const std::string& data, const std::string& errFile) {
    EXPECT_TRUE(WriteAllText(folder / "mute.txt", "until scene MainMenu 20\nwait 3\ntap @MuteButton\nwait 2\n").Ok());
    const std::string command = std::string("'") + KIVO_BINARY + "' --headless --script '" + (folder / "mute.txt") +
                                "' --data-dir '" + data + "' >/dev/null 2>'" + errFile + "'";
    return WEXITSTATUS(std::system(command.c_str()));
}

// Every file below the folder with its bytes and its time of last change.
std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> Files(const std::string& folder) {
    std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        files[entry.path().string()] = {ReadAllText(entry.path().string()).value, entry.last_write_time()};
    }
    return files;
}

// A second copy of the game on a data folder that a first holds: it says so in one line and
// leaves without changing, adding or removing a file.
TEST(DataFolderRunTest, ASecondCopySaysTheFolderIsInUseAndLeavesItsFilesAsTheyWere) {
    const TemporaryFolder folder;
    const std::string data = folder / "data";
    ASSERT_TRUE(CreateDirectory(data + "/Pearls").Ok());
    ASSERT_TRUE(WriteAllText(data + "/preferences.json", "{\"entries\": []}").Ok());
    ASSERT_TRUE(WriteAllText(data + "/Pearls/20260101_120000.bytes", "a piece").Ok());
    std::string error;
    FolderLock first;
    ASSERT_TRUE(FolderLock::Acquire(data, first, error)) << error;
    const auto before = Files(data);

    EXPECT_EQ(RunMutingCopy(folder, data, folder / "err"), 1);
    EXPECT_EQ(ReadAllText(folder / "err").value,
              "kivo: the data folder " + data + kInUse + "; close it first, or give this one another --data-dir\n");
    EXPECT_EQ(Files(data), before);
}

// The first copy is a real game: a second is refused while it runs, and once it has ended the
// folder is free again.
TEST(DataFolderRunTest, TheFolderIsHeldForTheWholeRunOfTheFirstCopy) {
    const TemporaryFolder folder;
    const std::string data = folder / "data";
    const std::string firstErr = folder / "first";
    const pid_t first = fork();
    if (first == 0) {
        dup2(open("/dev/null", O_WRONLY), STDOUT_FILENO);
        dup2(open(firstErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
        execl(KIVO_BINARY, KIVO_BINARY, "--headless", "--seconds", "3600", "--data-dir", data.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(first, 0);
    // Its start-up line comes once it holds the folder and stops cleanly on a signal.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ReadAllText(firstErr).value.find("Kivo started") == std::string::npos &&
           std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::string error;
    FolderLock probe;
    EXPECT_FALSE(FolderLock::Acquire(data, probe, error));
    EXPECT_TRUE(error.ends_with(kInUse)) << error;

    EXPECT_EQ(RunMutingCopy(folder, data, folder / "second"), 1);
    EXPECT_NE(ReadAllText(folder / "second").value.find(kInUse), std::string::npos);

    kill(first, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(RunMutingCopy(folder, data, folder / "third"), 0) << ReadAllText(folder / "third").value;
}

}  // namespace
}  // namespace kivo
