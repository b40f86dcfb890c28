#include "game/menu/rotator_loop.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace kivo {

void RotatorLoop::Start() { amount = offset; }

void RotatorLoop::Update() {
    if (!doRotation) return;
    amount += Time::deltaTime() * speed * static_cast<float>(direction);
    const Vec3 angles = transform().localEulerAngles();
    transform().SetLocalEulerAngles(Vec3(angles.x, amount, angles.z));
}

}  // namespace kivo
