#include "game/menu/rotator.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/rotation.h"

namespace kivo {

void Rotator::Start() { amount = offset; }

void Rotator::Update() {
    if (!doRotation) return;
    const float step = Time::deltaTime() * speed * static_cast<float>(direction);
    if (!negDir) {
        amount += step;
        transform().SetLocalRotation(Euler(0.0f, amount, 0.0f));
        if (amount < kLowerBound) negDir = true;
    }
    // Also in the frame that has just turned: that frame's two steps cancel out.
    if (negDir) {
        amount -= step;
        transform().SetLocalRotation(Euler(0.0f, amount, 0.0f));
        if (amount > kUpperBound) negDir = false;
    }
}

}  // namespace kivo
