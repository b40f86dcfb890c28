#include "game/menu/traffic_island_animation.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_manager.h"

namespace kivo {

// Routines stop with their object's deactivation: the cycle starts again with its object,
// so the lights go on for as long as the island exists.
void TrafficIslandAnimation::OnEnable() { StartCoroutine(LightCycle()); }

void TrafficIslandAnimation::Start() {
    if (carBodyTransform) {
        Tweens().LocalMove(*carBodyTransform, carBodyTarget, 0.6f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::PingPong);
    }
}

// The routine stops with this behaviour; the tweens run on the scene's transforms, which may
// stay after it.
void TrafficIslandAnimation::OnDestroy() {
    for (const Transform* target : {carBodyTransform.Get(), redHighlight.Get(), greenHighlight.Get()}) {
        if (target != nullptr) Tweens().Kill(target);
    }
}

Routine TrafficIslandAnimation::LightCycle() {
    const Seconds lightDelay(kLightDelaySeconds);
    for (;;) {
        SwapLights();
        co_await lightDelay;
    }
}

void TrafficIslandAnimation::SwapLights() {
    if (!redLight || !greenLight || !redHighlight || !greenHighlight) return;
    // The last pulse may have a frame to go: stopped, it cannot write over the zero scale.
    Tweens().Kill(redHighlight.Get());
    Tweens().Kill(greenHighlight.Get());
    redHighlight->SetLocalScale(Vec3(0.0f));
    greenHighlight->SetLocalScale(Vec3(0.0f));
    const bool redWasShown = redLight->activeSelf();
    greenLight->SetActive(redWasShown);
    redLight->SetActive(!redWasShown);
    Transform& lit = redWasShown ? *greenHighlight : *redHighlight;
    lit.SetLocalScale(Vec3(0.1f));
    Tweens().Scale(lit, highlightSize, 0.4f).SetEase(Ease::InOutQuad).SetLoops(2, LoopType::PingPong);
}

}  // namespace kivo
