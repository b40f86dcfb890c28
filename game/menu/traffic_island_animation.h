#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/types.h"

namespace kivo {

class GameObject;
class Transform;

// The traffic island's life: the car body bobs to carBodyTarget and back for ever, and the
// red and green lights take turns every 0.8 s, the lit one's highlight pulsing once. The
// scene builder sets the car body, both lights (one of them shown) and their highlights.
class TrafficIslandAnimation : public Behaviour {
public:
    Ref<Transform> carBodyTransform;
    Ref<GameObject> redLight;
    Ref<GameObject> greenLight;
    Ref<Transform> redHighlight;
    Ref<Transform> greenHighlight;

    static constexpr Vec3 carBodyTarget{-0.124f, -0.158f, 0.005f};
    static constexpr float highlightSize = 0.2f;
    static constexpr float kLightDelaySeconds = 0.8f;

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine LightCycle();
    void SwapLights();
};

}  // namespace kivo
