/*
 * Checks that wiping a string clears its whole buffer in place and that forbidding core dumps
 * takes hold in a process.
 */
#include "engine/device/secret_memory.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace kivo {
namespace {

TEST(SecretMemoryTest, WipingZeroesTheWholeBufferAndEmptiesTheText) {
    for (const std::size_t length : {std::size_t{5}, std::size_t{200}}) {  // in the object, and on the heap
        std::string secret(length, 's');
        if (length > 100) secret.reserve(length + 40);
        secret.pop_back();
        const char* buffer = secret.data();
        const std::size_t capacity = secret.capacity();
        SecretMemory::Wipe(secret);
        EXPECT_TRUE(secret.empty());
        EXPECT_EQ(secret.data(), buffer) << "the buffer is kept, so nothing of it was freed unwiped";
        // Runs to capacity inclusive, because a string's buffer has one more byte for the
        // terminator; the unused bytes past the old text must be zero too.
        for (std::size_t i = 0; i <= capacity; ++i) ASSERT_EQ(buffer[i], '\0') << length << " at " << i;
    }
}

// In a child, so that the test process stays as it was.
TEST(SecretMemoryTest, ForbiddingCoreDumpsLeavesNoneAndAnUndumpableProcess) {
    const pid_t child = ::fork();
    if (child == 0) {
        rlimit limit{};
        // Requires both limits to be 0: with the hard limit left higher, the process could raise
        // the soft one again. The exit code carries the verdict to the parent.
        const bool forbidden = SecretMemory::ForbidCoreDumps() && ::prctl(PR_GET_DUMPABLE) == 0 &&
                               ::getrlimit(RLIMIT_CORE, &limit) == 0 && limit.rlim_cur == 0 && limit.rlim_max == 0;
        ::_exit(forbidden ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace kivo
