#include "engine/assets/load_queue.h"

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace kivo {
namespace {

// Before anything else that frame's completed loads might start.
constexpr int kDeliveryOrder = 0;

// A page has threads only with cross-origin isolation: there the work runs on the main thread
// in the frame it is due, which delivers every load in the same frame as the worker does.
#ifdef __EMSCRIPTEN__
constexpr bool kWorkerThread = false;
#else
constexpr bool kWorkerThread = true;
#endif

LoadQueue::Completion RunWork(LoadQueue::Work& work) {
    LoadQueue::Completion completion;
    try {
        completion = work();
    } catch (const std::exception& error) {
        Log::Error(std::string("An asynchronous load failed: ") + error.what());
    } catch (...) {
        Log::Error("An asynchronous load failed with an unknown error");
    }
    work = nullptr;  // its captures die here, off the main thread's frame
    return completion;
}

}  // namespace

LoadQueue::LoadQueue(World& world) : world_(world) {
    world_.OnPhase(FramePhase::DeliverLoads, kDeliveryOrder, [this] { DeliverDue(); });
    if (kWorkerThread) worker_ = std::thread([this] { RunWorker(); });
}

LoadQueue::~LoadQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workQueued_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void LoadQueue::Submit(Work work) {
    auto job = std::make_shared<Job>();
    // Submitted in frame 10 with a latency of 2, a job is held back until frame 12, even if the
    // worker finishes it sooner.
    job->dueFrame = world_.frameCount() + static_cast<std::uint64_t>(latencyFrames_);
    job->work = std::move(work);
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(job);
        toRun_.push_back(std::move(job));
    }
    workQueued_.notify_one();
}

std::size_t LoadQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void LoadQueue::RunWorker() {
    std::unique_lock lock(mutex_);
    while (true) {
        workQueued_.wait(lock, [this] { return stopping_ || !toRun_.empty(); });
        if (stopping_) return;
        std::shared_ptr<Job> job = std::move(toRun_.front());
        toRun_.pop_front();
        Work work = std::move(job->work);
        lock.unlock();

        Completion completion = RunWork(work);

        lock.lock();
        job->completion = std::move(completion);
        job->done = true;
        workDone_.notify_all();
    }
}

void LoadQueue::RunInline(Job& job) {
    std::erase_if(toRun_, [&job](const std::shared_ptr<Job>& queued) { return queued.get() == &job; });
    job.completion = RunWork(job.work);
    job.done = true;
}

void LoadQueue::DeliverDue() {
    const std::uint64_t frame = world_.frameCount();
    {
        std::unique_lock lock(mutex_);
        for (auto it = pending_.begin(); it != pending_.end();) {
            Job& job = **it;
            if (job.dueFrame > frame) {
                ++it;
                continue;
            }
            if (!job.done && !kWorkerThread) RunInline(job);
            if (!job.done && waitForDueWork_) workDone_.wait(lock, [&job] { return job.done; });
            if (!job.done) {
                ++it;
                continue;
            }
            delivering_.push_back(std::move(*it));
            it = pending_.erase(it);
        }
    }
    // Unlocked, as completions start new loads; swapped out, so one that throws cannot come back.
    std::vector<std::shared_ptr<Job>> due;
    due.swap(delivering_);
    for (const auto& job : due) {
        if (job->completion) job->completion();
    }
    due.clear();
    delivering_.swap(due);
}

}  // namespace kivo
