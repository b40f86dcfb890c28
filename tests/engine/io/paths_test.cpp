/*
 * Checks where the data and asset folders come from: a folder set by the caller, else one derived
 * from the environment or the executable. Set folders are shared state, and an empty path clears
 * them.
 */
#include "engine/io/paths.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/engine/io/scoped_environment.h"

namespace kivo {
namespace {

class Paths : public ::testing::Test {
protected:
    // Clears both folders so that no later test inherits them.
    void TearDown() override {
        SetPersistentDataPath("");
        SetStreamingAssetsPath("");
    }
};

TEST_F(Paths, DataFolderFollowsTheXdgRules) {
    ScopedEnvironment home("HOME", "/home/child");
    {
        // The trailing slash must not double: "/srv/data/" gives "/srv/data/kivo".
        ScopedEnvironment dataHome("XDG_DATA_HOME", "/srv/data/");
        SetPersistentDataPath("");
        EXPECT_EQ(PersistentDataPath(), "/srv/data/kivo");
    }
    {
        // A relative XDG_DATA_HOME is invalid and ignored.
        ScopedEnvironment dataHome("XDG_DATA_HOME", "relative");
        SetPersistentDataPath("");
        EXPECT_EQ(PersistentDataPath(), "/home/child/.local/share/kivo");
    }
    ScopedEnvironment dataHome("XDG_DATA_HOME", nullptr);
    SetPersistentDataPath("");
    EXPECT_EQ(PersistentDataPath(), "/home/child/.local/share/kivo");
}

TEST_F(Paths, SetFoldersWinUntilClearedAgain) {
    // Stays in force throughout, showing that a set folder beats the environment and that clearing
    // brings it back.
    ScopedEnvironment dataHome("XDG_DATA_HOME", "/srv/data");
    SetPersistentDataPath("/tmp/run-1/");
    EXPECT_EQ(PersistentDataPath(), "/tmp/run-1");
    SetPersistentDataPath("");
    EXPECT_EQ(PersistentDataPath(), "/srv/data/kivo");

    SetStreamingAssetsPath("/opt/kivo/assets");
    EXPECT_EQ(StreamingAssetsPath(), "/opt/kivo/assets");
}

TEST_F(Paths, StreamingAssetsDefaultToTheFolderBesideTheExecutable) {
    // The link names the running test binary, so the result does not depend on the working
    // directory.
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(StreamingAssetsPath(), (executable.parent_path() / "streaming_assets").string());
}

}  // namespace
}  // namespace kivo
