/*
 * Adds a step scaled by frame time to an angle: speed 90 with direction -1 changes amount by -45
 * in half a second.
 */
#include "game/menu/bead_anim.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace kivo {

void BeadAnim::Start() { amount = transform().localEulerAngles().x; }

void BeadAnim::Update() {
    amount += Time::deltaTime() * speed * direction;
    transform().SetLocalEulerAngles(amount * axis);
}

}  // namespace kivo
