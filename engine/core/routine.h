#pragma once

// Resumable routines as C++20 coroutines. All of the coroutine plumbing lives
// in this header pair, so a toolchain with only <experimental/coroutine> or no
// symmetric transfer needs changes here alone.
//
// g++ 12.2 destroys members of a brace-initialised temporary awaited with
// co_await twice: every awaiter here has a user-declared constructor, and
// callers should await named values or these types, never aggregates.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"

namespace kivo {

struct RoutineTask;
class RoutineScheduler;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        FinalAwaiter() noexcept {}
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        Handle continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const;
    };

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it as a child: the parent resumes when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    Handle handle_;
};

// Identifies a started routine, for StopCoroutine.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, EndOfFrame, Seconds, Condition };
    Kind kind = Kind::NextFrame;
    double untilTime = 0.0;
    std::function<bool()> condition;
    bool resumeWhen = true;  // Until: resume when condition() is true; While: when false
};

struct RoutineTask {
    std::uint64_t id = 0;
    RoutineScheduler* scheduler = nullptr;
    Routine::Handle root;
    Routine::Handle leaf;  // the innermost frame, the one to resume
    Ref<Object> owner;
    bool hasOwner = false;
    RoutineWait wait;
    std::uint64_t suspendedFrame = 0;
    std::uint64_t endOfFramePassesSeen = 0;
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

class NextFrame {
public:
    NextFrame() noexcept {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

class EndOfFrame {
public:
    EndOfFrame() noexcept {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the first frame whose clock has reached now + seconds (never the same frame).
class Seconds {
public:
    explicit Seconds(double seconds) noexcept : seconds_(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

private:
    double seconds_;
};

// Checked once a frame from the next frame on.
// Awaiting a tween (tween.h) is such a wait: routines step before tweens in the frame, so
// the routine resumes in the frame after the tween's completion callback ran. The game's
// timings are built on that frame; keep it.
class Until {
public:
    explicit Until(std::function<bool()> condition) : condition_(std::move(condition)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}

private:
    std::function<bool()> condition_;
};

class While {
public:
    explicit While(std::function<bool()> condition) : condition_(std::move(condition)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}

private:
    std::function<bool()> condition_;
};

// Runs and resumes the routines of one world. The world calls the passes at
// their places in the frame.
class RoutineScheduler {
public:
    using Clock = std::function<double()>;
    using FrameCounter = std::function<std::uint64_t()>;

    RoutineScheduler(Clock now, FrameCounter frame);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. A null owner means it
    // lives until it ends or the scheduler goes.
    RoutineHandle Start(Routine routine, Object* owner);
    // Stopping destroys a suspended routine's frames at once; a running one
    // ends at its next wait. Destroying a frame may start and stop routines.
    void Stop(RoutineHandle handle);
    void StopAllOwnedBy(const Object* owner);
    // Every routine, those started while the frames go included.
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;

    void ResumeWaiting();     // next frame, seconds, conditions
    void ResumeEndOfFrame();  // end-of-frame waits

    std::size_t activeCount() const;

    void Suspend(Routine::Handle leaf, RoutineWait wait);
    double now() const { return now_(); }
    void OnRootFinished(RoutineTask* task);

private:
    bool IsReady(const RoutineTask& task) const;
    void Resume(RoutineTask& task);
    void Destroy(RoutineTask& task);
    void Compact();

    Clock now_;
    FrameCounter frame_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::uint64_t nextId_ = 1;
    std::uint64_t endOfFramePasses_ = 0;
    int passDepth_ = 0;
};

}  // namespace kivo
