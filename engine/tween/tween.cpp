/*
 * Implements the handles through which callers set up, query and end tweens. A handle holds just a
 * manager id, a slot index and a generation; its methods look the manager or record up again and
 * do nothing, or return a zero or false, when the lookup fails. Simple settings are written
 * straight into the record, while From, completion and the building of sequences go through the
 * manager, which has to touch the target or other records.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_record.h"

namespace kivo {
namespace {

// A member's place in its sequence is fixed when it is added.
bool TimingFixed(const TweenRecord& record) {
    // The sequence copied the member's span when it was added, so a later change of delay or loops
    // would disagree with the timeline.
    if (record.parent == kNoRecord) return false;
    Log::Error("A tween inside a sequence cannot change its delay or loops.");
    return true;
}

}  // namespace

TweenManager* Tween::Manager() const { return TweenManager::Lookup(manager_); }

// The result is valid for immediate use and must not be kept: the slot is handed to another tween
// after this one has died.
TweenRecord* Tween::Record() const {
    TweenManager* manager = Manager();
    return manager != nullptr ? manager->Find(*this) : nullptr;
}

Tween& Tween::SetDelay(float seconds) {
    TweenRecord* record = Record();
    if (record == nullptr || TimingFixed(*record)) return *this;
    // A NaN fails this test too, and the earlier delay stays.
    if (seconds >= 0.0f) record->delay = seconds;
    else Log::Error("A tween's delay must not be negative.");
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenRecord* record = Record()) record->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    TweenRecord* record = Record();
    if (record == nullptr || TimingFixed(*record)) return *this;
    // Normalized so that other code can rely on -1 or a count of at least 1, which Progress
    // divides by.
    record->loops = loops < 0 ? -1 : std::max(1, loops);
    record->loopType = type;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    TweenRecord* record = Record();
    if (record == nullptr) return *this;
    // The end value is resolved once, in the starting step; the flag would come too late after it.
    if (record->started) Log::Error("A tween that has started cannot become relative.");
    else record->relative = relative;
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (TweenRecord* record = Record()) {
        record->target = target;
        // Kept apart from the reference so that a tween that never had a target differs from one
        // whose target was destroyed: only the latter dies.
        record->hasTarget = target != nullptr;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    // A second call replaces the earlier callback.
    if (TweenRecord* record = Record()) record->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::From(float value) {
    return FromValue(TweenValueType::Float, TweenValueTraits<float>::Pack(value), kIdentityRotation);
}

Tween& Tween::From(const Vec2& value) {
    return FromValue(TweenValueType::Vec2, TweenValueTraits<Vec2>::Pack(value), kIdentityRotation);
}

Tween& Tween::From(const Vec3& value) {
    return FromValue(TweenValueType::Vec3, TweenValueTraits<Vec3>::Pack(value), kIdentityRotation);
}

Tween& Tween::From(const Color& value) {
    return FromValue(TweenValueType::Color, TweenValueTraits<Color>::Pack(value), kIdentityRotation);
}

// The packed angles are left at zero because SetFrom derives them from the rotation.
Tween& Tween::From(const Quat& rotation) { return FromValue(TweenValueType::Rotation, Vec4(0.0f), rotation); }

Tween& Tween::FromValue(TweenValueType type, const Vec4& packed, const Quat& rotation) {
    if (TweenManager* manager = Manager()) manager->SetFrom(*this, type, packed, rotation);
    return *this;
}

bool Tween::IsActive() const { return Record() != nullptr; }

bool Tween::IsPlaying() const {
    const TweenRecord* record = Record();
    return record != nullptr && record->started && record->position >= record->delay;
}

float Tween::Elapsed() const {
    const TweenRecord* record = Record();
    if (record == nullptr) return 0.0f;
    // The position includes the delay, so it is negative after the subtraction until the delay is
    // over.
    return static_cast<float>(std::max(0.0, record->position - record->delay));
}

float Tween::Progress() const {
    const TweenRecord* record = Record();
    if (record == nullptr) return 0.0f;
    const double elapsed = std::max(0.0, record->position - record->delay);
    // Handled before the divisions below, which would divide by zero.
    if (record->duration <= 0.0f) return record->started ? 1.0f : 0.0f;
    // Progress follows time, not direction, so it rises in the backward loops of PingPong as well.
    // With a duration of 2, 5 s played give 0.5 when endless; 3 s of 3 loops also give 0.5.
    if (record->endless()) return static_cast<float>(std::fmod(elapsed, record->duration) / record->duration);
    return static_cast<float>(std::min(1.0, elapsed / (static_cast<double>(record->duration) * record->loops)));
}

float Tween::Duration() const {
    const TweenRecord* record = Record();
    return record != nullptr ? record->duration : 0.0f;
}

void Tween::Kill(bool complete) {
    TweenRecord* record = Record();
    if (record == nullptr) return;
    // Manager() cannot be null here, because Record() has just found the record through it.
    if (complete) Manager()->CompleteRecord(index_);
    else Manager()->MarkDead(*record);
}

void Tween::Complete() { Kill(true); }

void Tween::await_suspend(Routine::Handle routine) const {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Condition;
    // The condition holds its own copy of the handle, so it does not depend on the awaited object.
    // The generation in the copy makes it read as inactive even if the slot is taken by a new
    // tween.
    const Tween tween = *this;
    wait.condition = [tween] { return !tween.IsActive(); };
    routine.promise().task->scheduler->Suspend(routine, std::move(wait));
}

Sequence& Sequence::Append(const Tween& tween) {
    // The time is ignored for Append and Join, which take their place from the sequence itself. A
    // dead sequence whose manager still exists is reported there, not here.
    if (TweenManager* manager = Manager()) manager->AddToSequence(*this, tween, TweenManager::Placement::Append, 0.0f);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (TweenManager* manager = Manager()) manager->AddToSequence(*this, tween, TweenManager::Placement::Join, 0.0f);
    return *this;
}

Sequence& Sequence::Insert(float time, const Tween& tween) {
    if (TweenManager* manager = Manager()) manager->AddToSequence(*this, tween, TweenManager::Placement::At, time);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenManager* manager = Manager()) manager->AddInterval(*this, seconds);
    return *this;
}

// The callback takes no time, so whatever is appended next starts at the same moment.
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (TweenManager* manager = Manager()) {
        manager->AddCallback(*this, TweenManager::Placement::Append, 0.0f, std::move(callback));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (TweenManager* manager = Manager()) {
        manager->AddCallback(*this, TweenManager::Placement::At, time, std::move(callback));
    }
    return *this;
}

}  // namespace kivo
