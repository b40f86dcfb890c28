#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/types.h"
#include "engine/tween/ease.h"
#include "engine/tween/shake.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_value.h"

namespace kivo {

inline constexpr std::uint32_t kNoRecord = std::numeric_limits<std::uint32_t>::max();

enum class TweenKind : std::uint8_t { Value, Shake, Sequence };
enum class TweenState : std::uint8_t { Free, Alive, Dead };
// What a value or shake tween writes: a transform's pose or a getter-and-setter value.
enum class TweenChannel : std::uint8_t { Position, LocalPosition, Rotation, LocalRotation, Scale, Custom };

// One member of a sequence: a tween (record) or a callback.
struct SequenceChild {
    float start = 0.0f;
    float span = 0.0f;  // the member's delay and all its loops
    std::uint32_t record = kNoRecord;
    std::function<void()> callback;
    double local = -1.0;  // where the member was last put; negative: not reached yet
    bool done = false;    // reached its end in the sequence's current loop
};

// A pooled tween. Records are reused; the generation tells handles of an earlier use apart.
struct TweenRecord {
    std::uint32_t generation = 1;
    TweenState state = TweenState::Free;
    TweenKind kind = TweenKind::Value;
    TweenChannel channel = TweenChannel::Custom;
    TweenValueType valueType = TweenValueType::Float;
    bool euler = false;
    RotateMode rotateMode = RotateMode::Shortest;
    bool relative = false;
    bool hasFrom = false;
    bool started = false;
    bool hasTarget = false;
    Ease ease = Ease::OutQuad;  // a tween that names no ease slows into its end, the usual default
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    float delay = 0.0f;
    float duration = 0.0f;
    double position = 0.0;  // seconds since the tween began, its delay included
    std::uint64_t createdFrame = 0;
    std::uint32_t parent = kNoRecord;

    Ref<Object> target;
    Ref<Transform> transform;
    Vec4 start{0.0f};  // values and Euler angles
    Vec4 end{0.0f};
    Quat startRotation = kIdentityRotation;
    Quat endRotation = kIdentityRotation;
    std::function<Vec4()> get;
    std::function<void(const Vec4&)> set;
    std::function<void()> onComplete;

    ShakeOptions shake;
    int shakeSteps = 0;
    std::vector<Vec3> shakePoints;

    std::vector<SequenceChild> children;
    float lastChildStart = 0.0f;
    int playedLoop = -1;  // the sequence loop last played; -1: not begun
    double playedLocal = 0.0;

    bool endless() const { return loops < 0; }
    // Seconds from the start to the end of the last loop, the delay included.
    double span() const { return delay + static_cast<double>(duration) * (endless() ? 1 : loops); }
};

}  // namespace kivo
