#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_value.h"

namespace kivo {

class TweenManager;
struct TweenRecord;

enum class LoopType {
    Restart,   // every loop runs from the start value to the end value
    PingPong,  // odd loops run back from the end value to the start value
};

// How a rotation tween with an Euler end value turns: each angle the short way round (at
// most 180°), or exactly by the numbers from the current angles (720 about y: two turns).
enum class RotateMode { Shortest, Full };

// A handle to one tween of a tween manager; copy it freely. Once the tween has completed or
// was killed (or its manager is gone) the handle reads as inactive and its calls do nothing.
// Settings take effect from the tween's next step. A tween starts, reading its start value
// and resolving a relative end, in its first step after its delay: the frame after its
// creation at the earliest.
// A routine can co_await a handle (a named one: see routine.h); it resumes in the frame
// after the tween has completed or was killed.
class Tween {
public:
    Tween() noexcept {}
    Tween(std::uint32_t manager, std::uint32_t index, std::uint32_t generation) noexcept
        : manager_(manager), index_(index), generation_(generation) {}

    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // A negative count loops for ever; 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value given at creation is added to the value the tween starts from.
    Tween& SetRelative(bool relative = true);
    // The object Kill(target) and IsTweening(target) know the tween by; when it is destroyed
    // the tween dies quietly. Transform tweens start with their transform as target.
    Tween& SetTarget(Object* target);
    // Runs when the tween completes, in the tween step of the frame; never when it is killed.
    Tween& OnComplete(std::function<void()> callback);
    // Starts from this value instead of the current one, and puts the target there at once.
    Tween& From(float value);
    Tween& From(const Vec2& value);
    Tween& From(const Vec3& value);  // a rotation tween reads it as Euler angles
    Tween& From(const Color& value);
    Tween& From(const Quat& rotation);

    bool IsActive() const;   // neither completed nor killed
    bool IsPlaying() const;  // active and past its delay
    float Elapsed() const;   // seconds played after the delay, over all loops
    float Progress() const;  // 0…1 over all loops; of the current loop when endless
    float Duration() const;  // of one loop, without the delay

    // Killing stops the tween where it is, without its callback; complete moves it to its
    // end first and runs the callback. Inside a sequence, the sequence then goes on without it.
    void Kill(bool complete = false);
    void Complete();

    bool await_ready() const noexcept { return !IsActive(); }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}

    friend bool operator==(const Tween&, const Tween&) = default;

protected:
    TweenManager* Manager() const;
    TweenRecord* Record() const;
    Tween& FromValue(TweenValueType type, const Vec4& packed, const Quat& rotation);
    friend class TweenManager;

    std::uint32_t manager_ = 0;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// A timeline of tweens and callbacks, itself a tween (delay, loops, callback, awaiting).
// Build it in the frame it is created; the tweens put into it are driven by it alone and
// must not have started. A parallel group is a sequence whose members are inserted at 0.
class Sequence : public Tween {
public:
    Sequence() noexcept {}
    Sequence(std::uint32_t manager, std::uint32_t index, std::uint32_t generation) noexcept
        : Tween(manager, index, generation) {}

    Sequence& Append(const Tween& tween);             // after everything so far
    Sequence& Join(const Tween& tween);               // with the member added last
    Sequence& Insert(float time, const Tween& tween);  // at a time from the sequence's start
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);
};

}  // namespace kivo
