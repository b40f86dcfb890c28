/*
 * Runs coroutines as tasks, each a chain of nested routines with a root and the innermost one, the
 * leaf. Awaiting a wait object records through Suspend what the leaf waits for; the two passes,
 * ResumeWaiting and ResumeEndOfFrame, later resume the tasks whose wait is over. Awaiting another
 * Routine moves the leaf down to it, and its end moves the leaf back up. Stopped and finished
 * tasks lose their coroutine frames in Destroy, while their entries remain until Compact runs
 * outside any pass.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/log.h"

namespace kivo {
namespace {

// The fixed step's sums are not exact in binary; a wait counts as over when
// the clock is within this of its target.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

// A nested routine hands control straight to the parent that awaited it, within the same resume. A
// root has no parent, so its task is only marked finished: Resume destroys the frame once control
// has left it.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& promise = finished.promise();
    if (promise.continuation) {
        if (promise.task != nullptr) promise.task->leaf = promise.continuation;
        return promise.continuation;
    }
    if (promise.task != nullptr) promise.task->scheduler->OnRootFinished(promise.task);
    return std::noop_coroutine();
}

// The exception is logged and goes no further, so a parent awaiting this routine continues as if
// it had ended normally.
void Routine::promise_type::unhandled_exception() const {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine ended with an exception: ") + e.what());
    } catch (...) {
        Log::Error("A routine ended with an unknown exception.");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// The child joins the parent's task and becomes its leaf, so later waits suspend and resume the
// child directly. Returning its handle starts it at once, with no frame in between.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.task = parent.promise().task;
    child.continuation = parent;
    if (child.task != nullptr) child.task->leaf = handle_;
    return handle_;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().task->scheduler->Suspend(h, RoutineWait{});
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::EndOfFrame;
    h.promise().task->scheduler->Suspend(h, std::move(wait));
}

void Seconds::await_suspend(Routine::Handle h) const {
    RoutineScheduler* scheduler = h.promise().task->scheduler;
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Seconds;
    // The target is fixed at suspension: 0.5 seconds awaited at time 2.0 gives 2.5, and frames
    // that run late do not move it.
    wait.untilTime = scheduler->now() + seconds_;
    scheduler->Suspend(h, std::move(wait));
}

void Until::await_suspend(Routine::Handle h) {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Condition;
    // The condition is moved into the task, so this awaiter cannot be used for a second wait.
    wait.condition = std::move(condition_);
    wait.resumeWhen = true;
    h.promise().task->scheduler->Suspend(h, std::move(wait));
}

void While::await_suspend(Routine::Handle h) {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Condition;
    wait.condition = std::move(condition_);
    // Same wait as Until with the opposite answer: the routine resumes once the condition returns
    // false.
    wait.resumeWhen = false;
    h.promise().task->scheduler->Suspend(h, std::move(wait));
}

RoutineScheduler::RoutineScheduler(Clock now, FrameCounter frame) : now_(std::move(now)), frame_(std::move(frame)) {}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine routine, Object* owner) {
    Routine::Handle handle = routine.Release();
    // An empty or already released Routine gives a default handle and no task.
    if (!handle) return {};
    auto task = std::make_unique<RoutineTask>();
    task->id = nextId_++;
    task->scheduler = this;
    task->root = handle;
    task->leaf = handle;
    task->owner = Ref<Object>(owner);
    // Kept apart from the Ref because a null Ref alone cannot tell a task that never had an owner
    // from one whose owner died.
    task->hasOwner = owner != nullptr;
    handle.promise().task = task.get();
    // The task lives on the heap, so this reference holds even if the routine starts others and
    // tasks_ grows.
    RoutineTask& started = *task;
    tasks_.push_back(std::move(task));
    const RoutineHandle result{started.id};
    Resume(started);
    return result;
}

// Index loops throughout: destroying a frame may start routines, which append to tasks_.
void RoutineScheduler::Stop(RoutineHandle handle) {
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        RoutineTask& task = *tasks_[i];
        if (task.id != handle.id) continue;
        task.stopped = true;
        // A running task may be the caller itself, and its frame cannot be destroyed while it
        // executes. The stopped mark makes Resume destroy it at its next suspension.
        if (!task.running) Destroy(task);
        return;
    }
}

void RoutineScheduler::StopAllOwnedBy(const Object* owner) {
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        RoutineTask& task = *tasks_[i];
        // Tasks without an owner are skipped first, since their null Ref would equal a null
        // argument.
        if (!task.hasOwner || task.finished || task.owner.Get() != owner) continue;
        task.stopped = true;
        if (!task.running) Destroy(task);
    }
}

void RoutineScheduler::StopAll() {
    // The size is read again each time round, so tasks started by a frame's destruction are
    // stopped too.
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        RoutineTask& task = *tasks_[i];
        task.stopped = true;
        if (!task.running) Destroy(task);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(tasks_.begin(), tasks_.end(), [&](const auto& task) {
        // A task that was stopped while running counts as over at once, though its frame still
        // exists.
        return task->id == handle.id && !task->finished && !task->stopped;
    });
}

std::size_t RoutineScheduler::activeCount() const {
    return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& task) {
        return !task->finished && !task->stopped;
    }));
}

void RoutineScheduler::Suspend(Routine::Handle leaf, RoutineWait wait) {
    RoutineTask* task = leaf.promise().task;
    task->leaf = leaf;
    task->wait = std::move(wait);
    task->suspendedFrame = frame_();
    // Remembers the current pass number, so ResumeEndOfFrame can tell waits made before a pass
    // from those made during it.
    task->endOfFramePassesSeen = endOfFramePasses_;
}

void RoutineScheduler::OnRootFinished(RoutineTask* task) { task->finished = true; }

bool RoutineScheduler::IsReady(const RoutineTask& task) const {
    if (task.wait.kind == RoutineWait::Kind::EndOfFrame) return false;
    // Every wait lasts at least until the next frame: one begun in frame 10 is first tested in
    // frame 11, even for zero seconds or a condition that already holds. This also keeps a routine
    // from resuming twice in one pass.
    if (frame_() <= task.suspendedFrame) return false;
    switch (task.wait.kind) {
        case RoutineWait::Kind::NextFrame: return true;
        // For a target of 2.5 a clock of 2.4999995 is enough, as adding the tolerance gives
        // 2.5000005.
        case RoutineWait::Kind::Seconds: return now_() + kTimeTolerance >= task.wait.untilTime;
        case RoutineWait::Kind::Condition: return task.wait.condition() == task.wait.resumeWhen;
        case RoutineWait::Kind::EndOfFrame: return false;
    }
    return false;
}

void RoutineScheduler::ResumeWaiting() {
    // Counts nested passes, since a resumed routine could run another one. Erasing entries then
    // would shift the indices the outer loop is using.
    ++passDepth_;
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        RoutineTask& task = *tasks_[i];
        if (task.finished || task.stopped || task.running) continue;
        // The owner died without its routines being stopped, so the frame goes before any of its
        // code can run again.
        if (task.hasOwner && !task.owner) {
            Destroy(task);
            continue;
        }
        if (IsReady(task)) Resume(task);
    }
    --passDepth_;
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    // Raised before the loop: in pass 5, a task that waited earlier holds at most 4 and resumes,
    // while one that waits during the pass holds 5 and is left for pass 6.
    ++endOfFramePasses_;
    ++passDepth_;
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        RoutineTask& task = *tasks_[i];
        if (task.finished || task.stopped || task.running) continue;
        if (task.wait.kind != RoutineWait::Kind::EndOfFrame) continue;
        if (task.hasOwner && !task.owner) {
            Destroy(task);
            continue;
        }
        if (task.endOfFramePassesSeen < endOfFramePasses_) Resume(task);
    }
    --passDepth_;
    Compact();
}

void RoutineScheduler::Resume(RoutineTask& task) {
    task.running = true;
    // Drops the old condition, and whatever it captured, before the routine continues.
    task.wait.condition = nullptr;
    // Returns when the chain suspends at its next wait or the root ends; several nested routines
    // may finish within this one call.
    task.leaf.resume();
    task.running = false;
    if (task.finished || task.stopped) Destroy(task);
}

void RoutineScheduler::Destroy(RoutineTask& task) {
    // Set before the frame is destroyed, because destructors of its locals may call back into the
    // scheduler. The cleared root makes a second Destroy do nothing.
    task.finished = true;
    if (Routine::Handle root = task.root) {
        task.root = {};
        task.leaf = {};
        // Nested frames go with it: a Routine held in the root's frame destroys its own coroutine
        // in its destructor.
        root.destroy();
    }
}

void RoutineScheduler::Compact() {
    if (passDepth_ > 0) return;
    // A running task is kept even when finished, since the Resume call further up the stack still
    // uses it.
    std::erase_if(tasks_, [](const auto& task) { return task->finished && !task->running; });
}

}  // namespace kivo
