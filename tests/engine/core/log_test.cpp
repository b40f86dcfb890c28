/*
 * Checks that a LogCapture records what is logged during its lifetime, and that captures can be
 * nested.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace kivo {

TEST(LogCapture, SeesExactLinesAndFragmentsWhileAlive) {
    Log::Info("before");
    LogCapture capture;
    Log::Error("Failed to load file. Reason: gone");
    Log::Warning("twice");
    Log::Warning("twice");

    EXPECT_FALSE(capture.Contains("before"));
    EXPECT_TRUE(capture.Contains("Failed to load file. Reason: gone"));
    // Contains compares whole messages, so the beginning of one is no match; ContainsText accepts
    // a part.
    EXPECT_FALSE(capture.Contains("Failed to load file."));
    EXPECT_TRUE(capture.ContainsText("Reason:"));
    EXPECT_EQ(capture.Count("twice"), 2);
    EXPECT_EQ(capture.Entries().front().level, LogLevel::Error);
}

TEST(LogCapture, NestedCapturesBothRecord) {
    LogCapture outer;
    {
        LogCapture inner;
        Log::Info("shared");
        EXPECT_TRUE(inner.Contains("shared"));
    }
    // The end of the inner capture must not cut the outer one off.
    Log::Info("after inner");
    EXPECT_TRUE(outer.Contains("shared"));
    EXPECT_TRUE(outer.Contains("after inner"));
}

}  // namespace kivo
