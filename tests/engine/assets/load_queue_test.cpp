/*
 * Checks how LoadQueue takes work off the main thread and brings its result back. A submitted
 * function runs on another thread and returns a completion, which the queue calls on the main
 * thread during a World step. The tests step the world by hand and look at captured locals and
 * pendingCount between steps. By default a step waits for work that has fallen due; one test turns
 * that off and polls instead.
 */
#include "engine/assets/load_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace kivo {
namespace {

struct Delivery {
    std::uint64_t frame = 0;
    std::thread::id thread;
};

struct Latency {
    int set;
    int expected;
};

class LoadQueueLatency : public testing::TestWithParam<Latency> {};

TEST_P(LoadQueueLatency, WorkRunsOffTheMainThreadAndCompletesOnItTheGivenFramesLater) {
    World world;
    LoadQueue& queue = world.Service<LoadQueue>();
    queue.SetLatencyFrames(GetParam().set);
    // Starts the request at frame 2, so a due frame counted from zero instead of from the request
    // would not match.
    world.StepFrames(2);
    const std::uint64_t requested = world.frameCount();
    std::thread::id workThread;
    std::optional<Delivery> delivered;

    queue.Submit([&] {
        workThread = std::this_thread::get_id();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // still busy when it falls due
        return [&] { delivered = Delivery{world.frameCount(), std::this_thread::get_id()}; };
    });
    // For an expected 5 this makes four empty steps and the step below delivers; for 1 the loop is
    // skipped.
    for (int frame = 1; frame < GetParam().expected; ++frame) {
        world.Step();
        EXPECT_FALSE(delivered) << "frame " << frame;
    }
    world.Step();

    ASSERT_TRUE(delivered);
    EXPECT_EQ(delivered->frame, requested + GetParam().expected);
    EXPECT_EQ(delivered->thread, std::this_thread::get_id());
    EXPECT_NE(workThread, std::this_thread::get_id());
    EXPECT_EQ(queue.pendingCount(), 0u);
}

// A latency of 0 behaves like 1: the completion still waits for the next step.
INSTANTIATE_TEST_SUITE_P(Frames, LoadQueueLatency,
                         testing::Values(Latency{0, 1}, Latency{1, 1}, Latency{2, 2}, Latency{5, 5}));

TEST(LoadQueue, DeliversInSubmissionOrderAndWhatACompletionSubmitsInALaterFrame) {
    World world;
    LoadQueue& queue = world.Service<LoadQueue>();
    std::vector<std::string> journal;
    for (std::string name : {"a", "b", "c"}) {
        // Both lambdas copy name, because the loop variable is gone by the time they run.
        queue.Submit([&journal, name] { return [&journal, name] { journal.push_back(name); }; });
    }
    queue.Submit([&] {
        return [&] {
            journal.push_back("d");
            // Submitted while frame 1 delivers, so it comes due in frame 2 and records "e@2".
            queue.Submit([&] { return [&] { journal.push_back("e@" + std::to_string(world.frameCount())); }; });
        };
    });

    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c", "d"}));
    world.Step();
    EXPECT_EQ(journal.back(), "e@2");
}

TEST(LoadQueue, WithoutWaitingFramesRunOnWhileWorkIsBusyAndItArrivesOnceDone) {
    World world;
    LoadQueue& queue = world.Service<LoadQueue>();
    queue.SetWaitForDueWork(false);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::optional<std::uint64_t> deliveredAt;
    queue.Submit([&, released] {
        released.wait();
        return [&] { deliveredAt = world.frameCount(); };
    });

    world.StepFrames(3);
    EXPECT_FALSE(deliveredAt);
    EXPECT_EQ(queue.pendingCount(), 1u);
    release.set_value();
    // Real time decides when the worker finishes, so this polls; the frame limit turns a lost
    // completion into a failed assertion instead of an endless loop.
    while (!deliveredAt && world.frameCount() < 100000) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        world.Step();
    }
    ASSERT_TRUE(deliveredAt);
    EXPECT_GT(*deliveredAt, 3u);
}

TEST(LoadQueue, WorkThatThrowsIsLoggedAndLaterWorkStillCompletes) {
    LogCapture log;
    Log::SetEchoToStandardError(false);
    World world;
    LoadQueue& queue = world.Service<LoadQueue>();
    bool later = false;
    // The return type is spelled out because a body that only throws would be deduced as returning
    // void.
    queue.Submit([]() -> LoadQueue::Completion { throw std::runtime_error("disk on fire"); });
    queue.Submit([&] { return [&] { later = true; }; });

    world.Step();
    EXPECT_TRUE(log.Contains("An asynchronous load failed: disk on fire"));
    EXPECT_TRUE(later);
    EXPECT_EQ(queue.pendingCount(), 0u);
}

}  // namespace
}  // namespace kivo
