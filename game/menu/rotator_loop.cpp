#include "game/menu/rotator_loop.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/rotation.h"

namespace kivo {

void RotatorLoop::Start() { amount = offset; }

void RotatorLoop::Update() {
    if (!doRotation) return;
    // Kept within a turn, so that hours of spinning lose no precision.
    amount = WrapDegrees(amount + Time::deltaTime() * speed * static_cast<float>(direction));
    const Vec3 angles = transform().localEulerAngles();
    transform().SetLocalEulerAngles(Vec3(angles.x, amount, angles.z));
}

}  // namespace kivo
