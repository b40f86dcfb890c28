#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/world.h"

namespace kivo {

// Runs reads and decodes on one worker thread (on the web, on the main thread once due) and
// hands each result back on the main thread, in the completed-loads step of a later frame. Shared by the asset loader and the streaming
// reader, so one latency setting governs every asynchronous load of a world.
class LoadQueue : public WorldService {
public:
    using Completion = std::function<void()>;
    // Runs on the worker; must not touch the world. Returns what the main thread does with it.
    using Work = std::function<Completion()>;

    explicit LoadQueue(World& world);
    // Joins the worker: work already running finishes, queued work never runs, and no
    // completion is called any more.
    ~LoadQueue() override;
    LoadQueue(const LoadQueue&) = delete;
    LoadQueue& operator=(const LoadQueue&) = delete;

    // Main thread only. The completion runs in the frame latencyFrames() after this one, or
    // later if the work is still running then and waitForDueWork() is off.
    void Submit(Work work);

    // At least 1: a completion never runs in the frame that asked for it.
    void SetLatencyFrames(int frames) { latencyFrames_ = frames < 1 ? 1 : frames; }
    int latencyFrames() const { return latencyFrames_; }

    // On (the default), a frame whose work is due waits for it, so a headless run delivers
    // every load in the same frame each time; a window turns it off rather than stall a frame.
    void SetWaitForDueWork(bool wait) { waitForDueWork_ = wait; }
    bool waitForDueWork() const { return waitForDueWork_; }

    // Submitted and not yet delivered.
    std::size_t pendingCount() const;

private:
    struct Job {
        std::uint64_t dueFrame = 0;
        Work work;
        Completion completion;
        bool done = false;
    };

    void RunWorker();
    // Without a worker: runs a due job's work now, on the main thread, with the lock held.
    void RunInline(Job& job);
    void DeliverDue();

    World& world_;
    int latencyFrames_ = 1;
    bool waitForDueWork_ = true;

    mutable std::mutex mutex_;
    std::condition_variable workQueued_;
    std::condition_variable workDone_;
    std::deque<std::shared_ptr<Job>> toRun_;
    std::vector<std::shared_ptr<Job>> pending_;     // in submission order, until delivered
    std::vector<std::shared_ptr<Job>> delivering_;  // kept to reuse its storage every frame
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace kivo
