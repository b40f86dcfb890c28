#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/tween/shake.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_value.h"

namespace kivo {

struct TweenRecord;
enum class TweenChannel : std::uint8_t;

// The tweens of one world, advanced in the frame's tween step with the world's frame time.
// A tween created in a frame takes its first step in the next one, as Seconds waits do.
// Tweens are pooled: once running, a step allocates nothing.
class TweenManager : public WorldService {
public:
    // Spinning bodies step after the tweens, in the same phase with a higher order.
    static constexpr int kPhaseOrder = 0;

    explicit TweenManager(World& world);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    Tween Move(Transform& transform, const Vec3& end, float duration);
    Tween LocalMove(Transform& transform, const Vec3& end, float duration);
    Tween Rotate(Transform& transform, const Quat& end, float duration);
    Tween Rotate(Transform& transform, const Vec3& eulerEnd, float duration, RotateMode mode = RotateMode::Shortest);
    Tween LocalRotate(Transform& transform, const Quat& end, float duration);
    Tween LocalRotate(Transform& transform, const Vec3& eulerEnd, float duration,
                      RotateMode mode = RotateMode::Shortest);
    Tween Scale(Transform& transform, const Vec3& end, float duration);
    Tween Scale(Transform& transform, float end, float duration);

    // Any value through a getter and a setter. With a target the tween dies quietly with it,
    // and the accessors are never called once it is gone, so they may hold its raw pointer.
    template <TweenValue T, class Getter, class Setter>
    Tween To(Object* target, Getter getter, Setter setter, const T& end, float duration) {
        using Traits = TweenValueTraits<T>;
        return CreateCustom(
            target, Traits::kType, [getter = std::move(getter)] { return Traits::Pack(getter()); },
            [setter = std::move(setter)](const Vec4& value) { setter(Traits::Unpack(value)); }, Traits::Pack(end),
            duration);
    }
    template <TweenValue T, class Getter, class Setter>
    Tween To(Getter getter, Setter setter, const T& end, float duration) {
        return To<T>(nullptr, std::move(getter), std::move(setter), end, duration);
    }

    // Shakes end exactly where they started. Scale shakes ignore worldSpace.
    Tween ShakePosition(Transform& transform, float duration, const ShakeOptions& options = {});
    Tween ShakeRotation(Transform& transform, float duration, const ShakeOptions& options = {});
    Tween ShakeScale(Transform& transform, float duration, const ShakeOptions& options = {});

    Sequence CreateSequence();

    // Tweens of a target, inside sequences too; a game object also stands for its transform.
    // Returns how many were killed. With complete, each moves to its end and runs its
    // callback, in creation order.
    int Kill(const Object* target, bool complete = false);
    bool IsTweening(const Object* target) const;
    void KillAll();
    // Running tweens that are not inside a sequence.
    std::size_t activeCount() const;

private:
    friend class Tween;
    friend class Sequence;
    enum class Placement { Append, Join, At };

    static TweenManager* Lookup(std::uint32_t id);

    Tween CreateCustom(Object* target, TweenValueType type, std::function<Vec4()> get,
                       std::function<void(const Vec4&)> set, const Vec4& end, float duration);
    Tween CreateTransform(Transform& transform, TweenChannel channel, const Vec4& end, float duration);
    Tween CreateRotation(Transform& transform, TweenChannel channel, const Quat& end, float duration);
    Tween CreateEuler(Transform& transform, TweenChannel channel, const Vec3& end, float duration, RotateMode mode);
    Tween CreateShake(Transform& transform, TweenChannel channel, float duration, const ShakeOptions& options);
    std::uint32_t Allocate(float duration);
    Tween HandleOf(std::uint32_t index) const;

    TweenRecord* Find(const Tween& tween);
    const TweenRecord* Find(const Tween& tween) const;
    void Advance(float deltaTime);
    void Goto(std::uint32_t index, double position);
    void GotoValue(TweenRecord& record, double position);
    void GotoShake(TweenRecord& record, double position);
    void GotoSequence(std::uint32_t index, double position);
    void PlaySequenceTo(std::uint32_t index, double local);
    bool StartRecord(TweenRecord& record);
    bool Write(TweenRecord& record, float fraction);
    bool WriteShake(TweenRecord& record, const Vec3& offset);
    bool ReadCurrent(TweenRecord& record, Vec4& value, Quat& rotation);
    bool Lost(const TweenRecord& record) const;
    void Finish(std::uint32_t index);
    void CompleteRecord(std::uint32_t index);
    void MarkDead(TweenRecord& record);
    void Release(std::uint32_t index);
    void ReleaseDead();
    int KillMatching(std::uint32_t index, const Object* target, const Object* transform, bool complete);
    bool Matches(const TweenRecord& record, const Object* target, const Object* transform) const;

    void SetFrom(const Tween& tween, TweenValueType type, const Vec4& value, const Quat& rotation);
    void AddToSequence(const Sequence& sequence, const Tween& tween, Placement placement, float time);
    void AddCallback(const Sequence& sequence, Placement placement, float time, std::function<void()> callback);
    void AddInterval(const Sequence& sequence, float seconds);
    TweenRecord* BuildableSequence(const Sequence& sequence);

    World& world_;
    std::uint32_t id_;
    std::vector<std::unique_ptr<TweenRecord>> records_;  // stable addresses: callbacks may add tweens
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> active_;  // top-level tweens in creation order
    int passDepth_ = 0;
};

// The tween manager of the current world.
TweenManager& Tweens();

}  // namespace kivo
