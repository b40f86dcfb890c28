/*
 * Passes one data folder between several FolderLock objects in one process, checking who holds it
 * after a refusal, a move and the end of a scope.
 */
#include "engine/io/folder_lock.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/io/files.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

TEST(FolderLockTest, AHeldFolderIsRefusedWithTheReasonUntilItsLockGoes) {
    TemporaryFolder folder;
    const std::string data = folder / "data";
    std::string error;
    {
        FolderLock first;
        ASSERT_TRUE(FolderLock::Acquire(data, first, error)) << error;
        EXPECT_TRUE(DirectoryExists(data)) << "a missing folder is made";

        FolderLock second;
        // The refusal must work within a single process too, and must leave the second object
        // unheld.
        EXPECT_FALSE(FolderLock::Acquire(data, second, error));
        EXPECT_FALSE(second.held());
        EXPECT_EQ(error, "the data folder " + data + " is in use by another copy of the game");

        FolderLock moved = std::move(first);
        EXPECT_TRUE(moved.held());
        EXPECT_FALSE(FolderLock::Acquire(data, second, error)) << "a moved lock is still held";
    }
    // All three earlier lock objects are destroyed by now.
    FolderLock again;
    EXPECT_TRUE(FolderLock::Acquire(data, again, error)) << error;
}

}  // namespace
}  // namespace kivo
