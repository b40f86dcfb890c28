/*
 * Stores tweens as records in reusable slots and steps them once per frame. The create methods
 * fill a slot and return a handle; Advance moves each due top-level record with Goto, which starts
 * it when its delay is over and writes the value, shake offset or sequence members for that
 * position. A sequence drives its members itself, at times local to them. Ending a tween just
 * marks it dead and raises its generation; slots are recycled after the outermost pass, so indices
 * and references stay usable while callbacks create, complete or kill tweens.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/rotation.h"
#include "engine/tween/tween_record.h"

namespace kivo {
namespace {

// The fixed step's sums are not exact in binary; a tween counts as at a time when it is
// within this of it, as routine waits do.
constexpr double kTimeTolerance = 1e-6;

// Handles name their manager by id so that a handle outliving its world reads as inactive.
std::vector<TweenManager*>& Managers() {
    static std::vector<TweenManager*> managers(1);  // id 0 is "no manager"
    return managers;
}

// A time resolved into a loop and a place in it. For a backward loop local is already mirrored, so
// users need not look at the direction unless the duration is zero.
struct LoopPoint {
    std::int64_t loop = 0;
    double local = 0.0;  // seconds into the loop, counted from the start value's end
    bool forward = true;
};

// Finds the loop and the place in it for a time after the delay. For example, PingPong with
// duration 2 and 3 loops at time 3.5 is 1.5 s into loop 1, which runs backwards, so local becomes
// 0.5.
LoopPoint Locate(double time, double duration, int loops, LoopType type) {
    LoopPoint point;
    const bool endless = loops < 0;
    if (duration <= 0.0) {
        // With no length all finite loops are over at once, so the last one decides the direction
        // and thereby the final value.
        point.loop = endless ? 0 : loops - 1;
        point.local = 0.0;
    } else if (!endless && time + kTimeTolerance >= duration * loops) {
        // The exact end belongs to the last loop. The division below would put it at the start of
        // one loop more and the tween would jump back to its start value.
        point.loop = loops - 1;
        point.local = duration;
    } else {
        point.loop = static_cast<std::int64_t>(std::floor((time + kTimeTolerance) / duration));
        // The tolerance may have rounded up into the next loop, which makes the difference
        // slightly negative; the clamp puts it at 0.
        point.local = std::clamp(time - static_cast<double>(point.loop) * duration, 0.0, duration);
    }
    point.forward = type != LoopType::PingPong || point.loop % 2 == 0;
    if (!point.forward) point.local = duration - point.local;
    return point;
}

float Fraction(const LoopPoint& point, float duration) {
    // Without a duration the tween stands at the end it would have reached: 1 forwards, 0
    // backwards.
    if (duration <= 0.0f) return point.forward ? 1.0f : 0.0f;
    return static_cast<float>(point.local / duration);
}

// Each angle's turn reduced to at most half a turn either way; exactly ±180 keeps its sign.
Vec3 ShortestTurn(Vec3 turn) {
    for (int axis = 0; axis < 3; ++axis) {
        // fmod keeps the sign and leaves less than a full turn: 340 becomes -20, and -190 becomes
        // 170.
        float angle = std::fmod(turn[axis], 360.0f);
        if (angle > 180.0f) angle -= 360.0f;
        if (angle < -180.0f) angle += 360.0f;
        turn[axis] = angle;
    }
    return turn;
}

Vec3 Xyz(const Vec4& v) { return {v.x, v.y, v.z}; }

float CheckedSeconds(float seconds, const char* what) {
    // NaN fails the comparison as well and is replaced by 0.
    if (seconds >= 0.0f) return seconds;
    Log::Error(std::string("A tween's ") + what + " must not be negative; 0 is used.");
    return 0.0f;
}

bool IsRotation(TweenChannel channel) {
    return channel == TweenChannel::Rotation || channel == TweenChannel::LocalRotation;
}

}  // namespace

// The id is the manager's index in the shared table, which is what the handles carry.
TweenManager::TweenManager(World& world) : world_(world) {
    auto& managers = Managers();
    id_ = static_cast<std::uint32_t>(managers.size());
    managers.push_back(this);
    world_.OnPhase(FramePhase::Advance, kPhaseOrder, [this] { Advance(world_.deltaTime()); });
}

// The entry is emptied but not removed: removing it would shift the ids of later managers, and
// reusing it would let old handles reach a different manager.
TweenManager::~TweenManager() { Managers()[id_] = nullptr; }

TweenManager* TweenManager::Lookup(std::uint32_t id) {
    const auto& managers = Managers();
    return id < managers.size() ? managers[id] : nullptr;
}

Tween TweenManager::Move(Transform& transform, const Vec3& end, float duration) {
    return CreateTransform(transform, TweenChannel::Position, Vec4(end, 0.0f), duration);
}

Tween TweenManager::LocalMove(Transform& transform, const Vec3& end, float duration) {
    return CreateTransform(transform, TweenChannel::LocalPosition, Vec4(end, 0.0f), duration);
}

Tween TweenManager::Rotate(Transform& transform, const Quat& end, float duration) {
    return CreateRotation(transform, TweenChannel::Rotation, end, duration);
}

Tween TweenManager::Rotate(Transform& transform, const Vec3& eulerEnd, float duration, RotateMode mode) {
    return CreateEuler(transform, TweenChannel::Rotation, eulerEnd, duration, mode);
}

Tween TweenManager::LocalRotate(Transform& transform, const Quat& end, float duration) {
    return CreateRotation(transform, TweenChannel::LocalRotation, end, duration);
}

Tween TweenManager::LocalRotate(Transform& transform, const Vec3& eulerEnd, float duration, RotateMode mode) {
    return CreateEuler(transform, TweenChannel::LocalRotation, eulerEnd, duration, mode);
}

Tween TweenManager::Scale(Transform& transform, const Vec3& end, float duration) {
    return CreateTransform(transform, TweenChannel::Scale, Vec4(end, 0.0f), duration);
}

Tween TweenManager::Scale(Transform& transform, float end, float duration) {
    return Scale(transform, Vec3(end), duration);
}

Tween TweenManager::ShakePosition(Transform& transform, float duration, const ShakeOptions& options) {
    const auto channel = options.worldSpace ? TweenChannel::Position : TweenChannel::LocalPosition;
    return CreateShake(transform, channel, duration, options);
}

Tween TweenManager::ShakeRotation(Transform& transform, float duration, const ShakeOptions& options) {
    const auto channel = options.worldSpace ? TweenChannel::Rotation : TweenChannel::LocalRotation;
    return CreateShake(transform, channel, duration, options);
}

Tween TweenManager::ShakeScale(Transform& transform, float duration, const ShakeOptions& options) {
    return CreateShake(transform, TweenChannel::Scale, duration, options);
}

// Starts with duration 0; adding members, callbacks and intervals extends it.
Sequence TweenManager::CreateSequence() {
    const std::uint32_t index = Allocate(0.0f);
    TweenRecord& record = *records_[index];
    record.kind = TweenKind::Sequence;
    record.ease = Ease::Linear;
    return Sequence(id_, index, record.generation);
}

// get is called once, in the starting step and even if From has set a start value; set is called
// for each write. Without a target the tween is not tied to the life of an object.
Tween TweenManager::CreateCustom(Object* target, TweenValueType type, std::function<Vec4()> get,
                                 std::function<void(const Vec4&)> set, const Vec4& end, float duration) {
    const std::uint32_t index = Allocate(duration);
    TweenRecord& record = *records_[index];
    record.valueType = type;
    record.get = std::move(get);
    record.set = std::move(set);
    record.end = end;
    record.target = target;
    record.hasTarget = target != nullptr;
    return HandleOf(index);
}

Tween TweenManager::CreateTransform(Transform& transform, TweenChannel channel, const Vec4& end, float duration) {
    const std::uint32_t index = Allocate(duration);
    TweenRecord& record = *records_[index];
    record.channel = channel;
    record.valueType = TweenValueType::Vec3;
    record.transform = &transform;
    // The target can be replaced by SetTarget while transform stays what is written to. The tween
    // ends if either of them is gone.
    record.target = &transform;
    record.hasTarget = true;
    record.end = end;
    return HandleOf(index);
}

Tween TweenManager::CreateRotation(Transform& transform, TweenChannel channel, const Quat& end, float duration) {
    // The end lives in endRotation here; the packed end is filled with zeros and is not used for a
    // quaternion tween.
    Tween tween = CreateTransform(transform, channel, Vec4(0.0f), duration);
    TweenRecord& record = *records_[tween.index_];
    record.valueType = TweenValueType::Rotation;
    record.endRotation = end;
    return tween;
}

Tween TweenManager::CreateEuler(Transform& transform, TweenChannel channel, const Vec3& end, float duration,
                                RotateMode mode) {
    Tween tween = CreateTransform(transform, channel, Vec4(end, 0.0f), duration);
    TweenRecord& record = *records_[tween.index_];
    record.valueType = TweenValueType::Rotation;
    // The end stays as angles and is interpolated per axis, which allows turns of more than half a
    // circle. A quaternion would fold 720 degrees into no turn at all.
    record.euler = true;
    record.rotateMode = mode;
    return tween;
}

Tween TweenManager::CreateShake(Transform& transform, TweenChannel channel, float duration,
                                const ShakeOptions& options) {
    Tween tween = CreateTransform(transform, channel, Vec4(0.0f), duration);
    TweenRecord& record = *records_[tween.index_];
    record.kind = TweenKind::Shake;
    // CreateTransform has set the type to Vec3, which is right only for position and scale.
    record.valueType = IsRotation(channel) ? TweenValueType::Rotation : TweenValueType::Vec3;
    record.shake = options;
    // At least 1, because GotoShake takes a remainder by it.
    record.shake.updateEveryNthFrame = std::max(1, options.updateEveryNthFrame);
    return tween;
}

// Free slots come back only after a frame's pass, so a slot is never listed twice in active_.
std::uint32_t TweenManager::Allocate(float duration) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(records_.size());
        // Records are allocated one by one so that their addresses survive growth of the vector;
        // methods up the call stack hold references while callbacks create tweens.
        records_.push_back(std::make_unique<TweenRecord>());
    }
    TweenRecord& record = *records_[index];
    record.state = TweenState::Alive;
    // Lets Advance leave the tween alone for the rest of this frame, which gives the caller time
    // to configure it or put it into a sequence.
    record.createdFrame = world_.frameCount();
    record.duration = CheckedSeconds(duration, "duration");
    active_.push_back(index);
    return index;
}

Tween TweenManager::HandleOf(std::uint32_t index) const { return Tween(id_, index, records_[index]->generation); }

TweenRecord* TweenManager::Find(const Tween& tween) {
    return const_cast<TweenRecord*>(static_cast<const TweenManager*>(this)->Find(tween));
}

// Resolves a handle, or gives null for a foreign, stale or dead one. The generation decides about
// reused slots: a handle of generation 3 no longer matches once its tween has died and the slot
// counts 4.
const TweenRecord* TweenManager::Find(const Tween& tween) const {
    if (tween.manager_ != id_ || tween.index_ >= records_.size()) return nullptr;
    const TweenRecord& record = *records_[tween.index_];
    if (record.generation != tween.generation_ || record.state != TweenState::Alive) return nullptr;
    return &record;
}

// The depth counter defers recycling to the outermost pass: if a callback led to a nested one,
// releasing there would reset records that the outer pass still refers to.
void TweenManager::Advance(float deltaTime) {
    const std::uint64_t frame = world_.frameCount();
    ++passDepth_;
    // By index: callbacks may create tweens, which are appended and wait for the next frame.
    for (std::size_t i = 0; i < active_.size(); ++i) {
        const std::uint32_t index = active_[i];
        TweenRecord& record = *records_[index];
        if (record.state != TweenState::Alive || record.parent != kNoRecord || record.createdFrame == frame) continue;
        // A tween that lost its object ends without its callback, and before anything is written.
        if (Lost(record)) {
            MarkDead(record);
            continue;
        }
        Goto(index, record.position + deltaTime);
        // The state is tested again since the step may have run callbacks that killed the tween,
        // or found its object gone.
        if (record.state == TweenState::Alive && !record.endless() &&
            record.position + kTimeTolerance >= record.span()) {
            Finish(index);
        }
    }
    --passDepth_;
    if (passDepth_ == 0) ReleaseDead();
}

void TweenManager::Goto(std::uint32_t index, double position) {
    TweenRecord& record = *records_[index];
    switch (record.kind) {
        case TweenKind::Value: GotoValue(record, position); break;
        case TweenKind::Shake: GotoShake(record, position); break;
        case TweenKind::Sequence: GotoSequence(index, position); break;
    }
}

void TweenManager::GotoValue(TweenRecord& record, double position) {
    record.position = position;
    // Counted from the end of the delay, not from the frame that notices it: with a delay of 0.5
    // and a position of 0.52 the first write is already at 0.02 s.
    const double time = position - record.delay;
    if (time + kTimeTolerance < 0.0) {
        if (record.started) Write(record, 0.0f);  // a sequence rewound to before this member
        return;
    }
    // Starting is put off until the delay has passed, so the start value is the one the target has
    // then. A failed start has already marked the record dead.
    if (!record.started && !StartRecord(record)) return;
    Write(record, Fraction(Locate(time, record.duration, record.loops, record.loopType), record.duration));
}

void TweenManager::GotoShake(TweenRecord& record, double position) {
    record.position = position;
    const double time = position - record.delay;
    if (time + kTimeTolerance < 0.0) {
        if (record.started) WriteShake(record, Vec3(0.0f));
        return;
    }
    if (!record.started && !StartRecord(record)) return;
    const float fraction = Fraction(Locate(time, record.duration, record.loops, record.loopType), record.duration);
    const bool atRest = fraction <= 0.0f || fraction >= 1.0f;
    // With updateEveryNthFrame 3, steps 0, 3 and 6 write; the ones between leave the target where
    // it is.
    const int step = record.shakeSteps++;
    // Rest positions are written on a skipped step too; otherwise the shake could end with its
    // last offset still applied.
    if (!atRest && step % record.shake.updateEveryNthFrame != 0) return;
    WriteShake(record, atRest ? Vec3(0.0f) : ShakeOffset(record.shakePoints, fraction));
}

// Moves a sequence to a position by playing the loops in between one after another, because
// members and callbacks of a loop that a long step jumps over still have to take effect.
void TweenManager::GotoSequence(std::uint32_t index, double position) {
    TweenRecord& sequence = *records_[index];
    sequence.position = position;
    double time = position - sequence.delay;
    if (time + kTimeTolerance < 0.0) {
        if (!sequence.started) return;
        // A started sequence moved back into its delay puts its members at time 0; one that has
        // not started leaves them untouched.
        time = 0.0;
    }
    sequence.started = true;
    const LoopPoint target = Locate(time, sequence.duration, sequence.loops, sequence.loopType);
    const auto resetLoop = [&sequence] {
        for (SequenceChild& child : sequence.children) child.done = false;
    };
    // First play, or a move back to an earlier loop. The loop count begins again at 0, with the
    // callbacks and completions of the loop armed anew.
    if (sequence.playedLoop < 0 || target.loop < sequence.playedLoop) {
        if (sequence.playedLoop > 0) PlaySequenceTo(index, 0.0);  // rewound by an enclosing sequence
        sequence.playedLoop = 0;
        resetLoop();
    }
    while (sequence.state == TweenState::Alive && sequence.playedLoop < target.loop) {
        const bool forward = sequence.loopType != LoopType::PingPong || sequence.playedLoop % 2 == 0;
        // Finishes the current loop at the end its direction leads to. With Restart and duration
        // 1, going from loop 0 to 0.25 in loop 2 plays to 1, 0, 1, 0 and then 0.25.
        PlaySequenceTo(index, forward ? sequence.duration : 0.0);
        if (sequence.state != TweenState::Alive) return;
        ++sequence.playedLoop;
        resetLoop();
        // Only Restart jumps back. PingPong goes on from where the last loop ended, as its next
        // loop runs the other way.
        if (sequence.loopType == LoopType::Restart) PlaySequenceTo(index, 0.0);
    }
    // For a backward loop the local time is already mirrored, so it falls as time goes on and the
    // members are played in reverse.
    if (sequence.state == TweenState::Alive) PlaySequenceTo(index, target.local);
}

// Members are put at their own times; moving backwards visits them in reverse, so the
// earliest member has the last word on a shared property, as it had at that time going forwards.
// Callbacks run only when moving forwards, once per loop.
void TweenManager::PlaySequenceTo(std::uint32_t index, double to) {
    TweenRecord& sequence = *records_[index];
    const bool forward = to >= sequence.playedLocal;
    const std::size_t count = sequence.children.size();
    for (std::size_t k = 0; k < count; ++k) {
        SequenceChild& child = sequence.children[forward ? k : count - 1 - k];
        // A negative local time marks a member not yet reached. It must not be touched before its
        // start, or it would read its start value too early and miss what earlier members do to
        // the same property.
        if (child.local < 0.0 && to + kTimeTolerance < child.start) continue;
        if (child.record == kNoRecord) {
            if (!forward || child.done || to + kTimeTolerance < child.start) continue;
            // Marked before the call, so that a callback which completes the sequence, and so
            // plays it again from inside, does not run itself a second time.
            child.done = true;
            child.local = 0.0;
            if (child.callback) child.callback();
            // The callback may have killed the sequence. Its list cannot have changed, since a
            // started sequence takes no members.
            if (sequence.state != TweenState::Alive) return;
            continue;
        }
        TweenRecord& member = *records_[child.record];
        // A member killed on its own is passed over and leaves its time slot empty.
        if (member.state != TweenState::Alive) continue;
        // The clamp brings a member exactly to its end even if the step goes past it. A member
        // starting at 1 with span 0.5 gets 0.2 at time 1.2 and 0.5 at time 2.
        const double local = std::clamp(to - child.start, 0.0, static_cast<double>(child.span));
        // A member whose time has not changed is not written again, so one that has finished does
        // not overwrite a later member working on the same property.
        if (local != child.local) {
            if (Lost(member)) {
                MarkDead(member);
                continue;
            }
            Goto(child.record, local);
            child.local = local;
            if (sequence.state != TweenState::Alive) return;
            if (member.state != TweenState::Alive) continue;
        }
        // Completion is reported once per loop and only forwards. The member stays alive, because
        // a further loop or a rewind will need it again, and for that reason its callback is
        // copied and not moved.
        if (forward && !child.done && local + kTimeTolerance >= child.span) {
            child.done = true;
            if (member.onComplete) {
                const auto callback = member.onComplete;  // it may replace itself
                callback();
                if (sequence.state != TweenState::Alive) return;
            }
        }
    }
    sequence.playedLocal = to;
}

// Reads what the tween would change; false means that the target or transform is gone. Rotations
// are given both as a quaternion and as Euler angles, since the tween may interpolate either.
bool TweenManager::ReadCurrent(TweenRecord& record, Vec4& value, Quat& rotation) {
    if (record.hasTarget && !record.target) return false;
    if (record.channel == TweenChannel::Custom) {
        value = record.get();
        return true;
    }
    Transform* transform = record.transform.Get();
    if (transform == nullptr) return false;
    switch (record.channel) {
        case TweenChannel::Position: value = Vec4(transform->position(), 0.0f); break;
        case TweenChannel::LocalPosition: value = Vec4(transform->localPosition(), 0.0f); break;
        case TweenChannel::Scale: value = Vec4(transform->localScale(), 0.0f); break;
        case TweenChannel::Rotation: rotation = transform->rotation(); break;
        case TweenChannel::LocalRotation: rotation = transform->localRotation(); break;
        case TweenChannel::Custom: break;
    }
    if (IsRotation(record.channel)) value = Vec4(EulerAngles(rotation), 0.0f);
    return true;
}

// Fixes the start and end values once, at the first step after the delay. On failure the record is
// dead and the caller must not write.
bool TweenManager::StartRecord(TweenRecord& record) {
    Vec4 value(0.0f);
    Quat rotation = kIdentityRotation;
    if (!ReadCurrent(record, value, rotation)) {
        MarkDead(record);
        return false;
    }
    record.started = true;
    if (record.kind == TweenKind::Shake) {
        record.start = value;
        record.startRotation = rotation;
        record.shakeSteps = 0;
        // The path is drawn once per start, so further loops of the shake repeat the same path.
        BuildShakePath(record.shake, record.duration, Random::Default(), record.shakePoints);
        return true;
    }
    // A value set by From stays, and a relative end is then added to it and not to the target's
    // current value.
    if (!record.hasFrom) {
        record.start = value;
        record.startRotation = rotation;
    }
    if (record.valueType == TweenValueType::Rotation && !record.euler) {
        // Multiplied from the right, so the relative turn is about the axes of the start rotation.
        if (record.relative) record.endRotation = record.startRotation * record.endRotation;
    } else if (record.relative) {
        // Relative Euler angles are added as they are, without shortening, in either rotate mode.
        record.end = record.start + record.end;
    } else if (record.euler && record.rotateMode == RotateMode::Shortest) {
        // Moves the end to the nearest equivalent angle: from 10 to 350 is a turn of 340,
        // shortened to -20, so the end becomes -10.
        record.end = Vec4(Xyz(record.start) + ShortestTurn(Xyz(record.end) - Xyz(record.start)), 0.0f);
    }
    return true;
}

// Fraction 0 and 1 give the start and end values exactly, not start + change × ease.
bool TweenManager::Write(TweenRecord& record, float fraction) {
    if (record.hasTarget && !record.target) {
        MarkDead(record);
        return false;
    }
    // Clamps the fraction but not the eased value, which may lie outside 0 to 1 for back and
    // elastic curves.
    const float eased = fraction <= 0.0f ? 0.0f : (fraction >= 1.0f ? 1.0f : EaseValue(record.ease, fraction));
    const auto value = [&] {
        if (eased == 0.0f) return record.start;
        if (eased == 1.0f) return record.end;
        return record.start + (record.end - record.start) * eased;
    };
    if (record.channel == TweenChannel::Custom) {
        record.set(value());
        return true;
    }
    Transform* transform = record.transform.Get();
    if (transform == nullptr) {
        MarkDead(record);
        return false;
    }
    if (IsRotation(record.channel)) {
        Quat rotation;
        // The start rotation is put back as it was read, without the detour through Euler angles
        // and its rounding.
        if (eased == 0.0f) rotation = record.startRotation;
        else if (record.euler) rotation = Euler(Xyz(value()));
        else if (eased == 1.0f) rotation = record.endRotation;
        // glm's slerp, not the clamped one: back and elastic eases overshoot past the ends.
        else rotation = glm::slerp(record.startRotation, record.endRotation, eased);
        if (record.channel == TweenChannel::Rotation) transform->SetRotation(rotation);
        else transform->SetLocalRotation(rotation);
        return true;
    }
    const Vec3 v = Xyz(value());
    switch (record.channel) {
        case TweenChannel::Position: transform->SetPosition(v); break;
        case TweenChannel::LocalPosition: transform->SetLocalPosition(v); break;
        case TweenChannel::Scale: transform->SetLocalScale(v); break;
        default: break;
    }
    return true;
}

// Local rotation shakes turn about the object's own axes, world ones about the world's.
bool TweenManager::WriteShake(TweenRecord& record, const Vec3& offset) {
    Transform* transform = record.transform.Get();
    if (transform == nullptr || (record.hasTarget && !record.target)) {
        MarkDead(record);
        return false;
    }
    // At rest the start rotation is written unchanged, without a multiplication that could alter
    // its last bits.
    const bool atRest = offset == Vec3(0.0f);
    const Vec3 start = Xyz(record.start);
    switch (record.channel) {
        case TweenChannel::Position: transform->SetPosition(start + offset); break;
        case TweenChannel::LocalPosition: transform->SetLocalPosition(start + offset); break;
        case TweenChannel::Scale: transform->SetLocalScale(start + offset); break;
        case TweenChannel::Rotation:
            transform->SetRotation(atRest ? record.startRotation : Euler(offset) * record.startRotation);
            break;
        case TweenChannel::LocalRotation:
            transform->SetLocalRotation(atRest ? record.startRotation : record.startRotation * Euler(offset));
            break;
        case TweenChannel::Custom: break;
    }
    return true;
}

// Sequences and custom tweens have no transform to lose, so for them only a target, if set,
// counts.
bool TweenManager::Lost(const TweenRecord& record) const {
    if (record.hasTarget && !record.target) return true;
    return record.kind != TweenKind::Sequence && record.channel != TweenChannel::Custom && !record.transform;
}

void TweenManager::Finish(std::uint32_t index) {
    TweenRecord& record = *records_[index];
    // Dead before its callback runs: there the handle already reads as inactive, and completing it
    // again does nothing.
    MarkDead(record);
    // Moved into a local so that the function being run does not live in a record that may change
    // under it.
    const auto callback = std::move(record.onComplete);
    record.onComplete = nullptr;
    if (callback) callback();
}

void TweenManager::CompleteRecord(std::uint32_t index) {
    TweenRecord& record = *records_[index];
    if (record.state != TweenState::Alive) return;
    if (Lost(record)) {
        MarkDead(record);
        return;
    }
    // An endless tween has no last position, so it is completed as if it had a single loop.
    if (record.endless()) record.loops = 1;
    // Goes through the normal step, so a tween still in its delay is started first and has its
    // relative or shortest end resolved before it is written.
    Goto(index, record.span());
    if (record.state == TweenState::Alive) Finish(index);
}

// Ends a tween, and the members of a sequence with it, without callbacks. The early return makes
// the generation rise once per life. Contents stay in place until Release, because callers may
// still be working with the record.
void TweenManager::MarkDead(TweenRecord& record) {
    if (record.state != TweenState::Alive) return;
    record.state = TweenState::Dead;
    ++record.generation;
    for (const SequenceChild& child : record.children) {
        if (child.record != kNoRecord) MarkDead(*records_[child.record]);
    }
}

void TweenManager::Release(std::uint32_t index) {
    TweenRecord& record = *records_[index];
    // Members go first, while the list naming their slots still exists; the reset below clears it.
    for (const SequenceChild& child : record.children) {
        if (child.record != kNoRecord) Release(child.record);
    }
    // Keep the vectors' storage for the slot's next tween.
    auto points = std::move(record.shakePoints);
    auto children = std::move(record.children);
    points.clear();
    children.clear();
    // The generation must outlive the reset. Starting again from the default would let handles of
    // earlier tweens match the slot's next one.
    const std::uint32_t generation = record.generation;
    record = TweenRecord{};
    record.generation = generation;
    record.shakePoints = std::move(points);
    record.children = std::move(children);
    free_.push_back(index);
}

void TweenManager::ReleaseDead() {
    std::erase_if(active_, [this](std::uint32_t index) {
        TweenRecord& record = *records_[index];
        // A dead member of a live sequence is not released here: the sequence still refers to the
        // slot by index, so it must not be reused before the sequence goes.
        if (record.state == TweenState::Dead && record.parent == kNoRecord) Release(index);
        // Members of sequences leave the list too: their sequence drives and releases them.
        return record.state != TweenState::Alive || record.parent != kNoRecord;
    });
}

bool TweenManager::Matches(const TweenRecord& record, const Object* target, const Object* transform) const {
    // The reference reads as null when no target was set or the object was destroyed; such a tween
    // matches nothing.
    const Object* own = record.target.Get();
    return own != nullptr && (own == target || own == transform);
}

// A matching sequence is ended as a whole and counts as one, whatever its members are. If it does
// not match, its members are searched, and those found end while the sequence goes on.
int TweenManager::KillMatching(std::uint32_t index, const Object* target, const Object* transform, bool complete) {
    TweenRecord& record = *records_[index];
    if (Matches(record, target, transform)) {
        if (complete) CompleteRecord(index);
        else MarkDead(record);
        return 1;
    }
    int killed = 0;
    // The state is part of the condition because completing a member runs its callback, which may
    // kill the sequence.
    for (std::size_t k = 0; k < record.children.size() && record.state == TweenState::Alive; ++k) {
        const std::uint32_t child = record.children[k].record;
        if (child != kNoRecord && records_[child]->state == TweenState::Alive) {
            killed += KillMatching(child, target, transform, complete);
        }
    }
    return killed;
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (target == nullptr) return 0;
    // Transform tweens have the transform as target, so for a game object its transform is looked
    // for as well.
    const auto* object = dynamic_cast<const GameObject*>(target);
    const Object* transform = object != nullptr ? &object->transform() : nullptr;
    int killed = 0;
    // Only the tweens of now: ones that completion callbacks start live on.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = active_[i];
        const TweenRecord& record = *records_[index];
        // Members are reached through their sequence, so they are skipped here and not counted
        // twice.
        if (record.state == TweenState::Alive && record.parent == kNoRecord) {
            killed += KillMatching(index, target, transform, complete);
        }
    }
    return killed;
}

bool TweenManager::IsTweening(const Object* target) const {
    if (target == nullptr) return false;
    const auto* object = dynamic_cast<const GameObject*>(target);
    const Object* transform = object != nullptr ? &object->transform() : nullptr;
    // Searches the records and not the active list, since members of sequences leave that list
    // after a pass.
    return std::any_of(records_.begin(), records_.end(), [&](const auto& record) {
        return record->state == TweenState::Alive && Matches(*record, target, transform);
    });
}

void TweenManager::KillAll() {
    // Iterating the list directly works because MarkDead runs no callbacks and leaves the list
    // itself alone.
    for (const std::uint32_t index : active_) {
        TweenRecord& record = *records_[index];
        if (record.parent == kNoRecord) MarkDead(record);
    }
}

std::size_t TweenManager::activeCount() const {
    return static_cast<std::size_t>(std::count_if(active_.begin(), active_.end(), [this](std::uint32_t index) {
        const TweenRecord& record = *records_[index];
        return record.state == TweenState::Alive && record.parent == kNoRecord;
    }));
}

// Sets the start value by hand and moves the target there immediately, even if a delay is still to
// come. The type must match the tween's own, except that a rotation tween takes Euler angles too.
void TweenManager::SetFrom(const Tween& tween, TweenValueType type, const Vec4& value, const Quat& rotation) {
    TweenRecord* record = Find(tween);
    if (record == nullptr) return;
    if (record->kind != TweenKind::Value || record->started) {
        Log::Error("From applies to a value tween that has not started.");
        return;
    }
    if (record->valueType == TweenValueType::Rotation) {
        if (type == TweenValueType::Rotation) {
            record->startRotation = rotation;
            // Both forms are kept in step: Write uses the quaternion at the very start and the
            // angles in between for an Euler tween.
            record->start = Vec4(EulerAngles(rotation), 0.0f);
        } else if (type == TweenValueType::Vec3) {
            record->start = value;
            record->startRotation = Euler(Xyz(value));
        } else {
            Log::Error("A rotation tween starts from a rotation or Euler angles.");
            return;
        }
    } else if (type != record->valueType) {
        Log::Error("A tween's From value must be of the kind it tweens.");
        return;
    } else {
        record->start = value;
    }
    record->hasFrom = true;
    // Fraction 0 writes the start value alone, so it does not matter that the end is still
    // unresolved.
    Write(*record, 0.0f);
}

// Returns the record if members may still be added, or null after logging why not. A sequence
// inside another is closed because its span has been copied; this also rules out cycles, as a
// sequence that has been put into another can no longer take that one in.
TweenRecord* TweenManager::BuildableSequence(const Sequence& sequence) {
    TweenRecord* record = Find(sequence);
    if (record == nullptr || record->kind != TweenKind::Sequence) {
        Log::Error("Only a live sequence can take members.");
        return nullptr;
    }
    if (record->started || record->position > 0.0 || record->parent != kNoRecord) {
        Log::Error("A sequence cannot change once it has started or is inside another sequence.");
        return nullptr;
    }
    return record;
}

void TweenManager::AddToSequence(const Sequence& sequence, const Tween& tween, Placement placement, float time) {
    TweenRecord* owner = BuildableSequence(sequence);
    if (owner == nullptr) return;
    TweenRecord* member = Find(tween);
    if (member == nullptr || member == owner) {
        Log::Error("A sequence takes live tweens other than itself.");
        return;
    }
    if (member->parent != kNoRecord || member->started || member->position > 0.0) {
        Log::Error("A tween that has started or is in a sequence cannot be put into another.");
        return;
    }
    // Must come before the span is read below, since the timeline needs a finite length.
    if (member->endless()) {
        Log::Error("An endless tween plays its loop once inside a sequence.");
        member->loops = 1;
    }
    // Append A of 1 s to an empty sequence and it starts at 0; Join B of 3 s also starts at 0 and
    // makes the duration 3; Append C then starts at 3.
    float start = placement == Placement::Append ? owner->duration
                  : placement == Placement::Join ? owner->lastChildStart
                                                 : CheckedSeconds(time, "insert time");
    SequenceChild child;
    child.start = start;
    child.span = static_cast<float>(member->span());
    child.record = tween.index_;
    // From here on Advance skips the tween and the sequence alone moves it.
    member->parent = sequence.index_;
    // Children are sorted by start. A new one goes after those with an equal start, so members
    // added later are played later and win on a shared property when going forwards.
    const auto at = std::upper_bound(owner->children.begin(), owner->children.end(), start,
                                     [](float t, const SequenceChild& c) { return t < c.start; });
    owner->children.insert(at, std::move(child));
    owner->lastChildStart = start;
    owner->duration = std::max(owner->duration, start + static_cast<float>(member->span()));
}

void TweenManager::AddCallback(const Sequence& sequence, Placement placement, float time,
                               std::function<void()> callback) {
    TweenRecord* owner = BuildableSequence(sequence);
    if (owner == nullptr) return;
    SequenceChild child;
    child.start = placement == Placement::Append ? owner->duration : CheckedSeconds(time, "insert time");
    child.callback = std::move(callback);
    // A Join after this starts together with the callback.
    owner->lastChildStart = child.start;
    const auto at = std::upper_bound(owner->children.begin(), owner->children.end(), child.start,
                                     [](float t, const SequenceChild& c) { return t < c.start; });
    owner->children.insert(at, std::move(child));
    // Inserted past the end, a callback lengthens the sequence so that it is still reached. The
    // start is taken from lastChildStart because child has been moved from.
    owner->duration = std::max(owner->duration, owner->lastChildStart);
}

// An interval adds no child, just time. With duration 2 and an interval of 1, a following Append
// starts at 3, while a Join starts at 2, together with the interval.
void TweenManager::AddInterval(const Sequence& sequence, float seconds) {
    TweenRecord* owner = BuildableSequence(sequence);
    if (owner == nullptr) return;
    owner->lastChildStart = owner->duration;
    owner->duration += CheckedSeconds(seconds, "interval");
}

TweenManager& Tweens() { return World::Current().Service<TweenManager>(); }

}  // namespace kivo
