#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "game/frame/singleton.h"
#include "game/light/light_behaviour.h"

namespace kivo {

// The scene's light switch. Every scene starts lit; switching tells every listener, and the
// glow post-effect on the main camera runs exactly while the light is off.
class LightControl : public Singleton<LightControl> {
public:
    bool isLightOn = true;
    // Told first, in order.
    std::vector<Ref<LightBehaviour>> lightBehaviours;
    // Then every listener on the active objects below these.
    Ref<Transform> root;
    Ref<Transform> uiRoot;

    // Flips the light, with the switch sound unless silently.
    void ToggleLight(bool silently);
    // Tells every listener on the active objects below parent (parent included) the state.
    void ToggleLightForChildren(Transform& parent);
    void HandleHighQualitGlowEffectOnMainCameraIfRequired();
    bool IsLightOn() const { return isLightOn; }

    // The scene's light switch, or none; unlike Instance, none is no error: a listener follows
    // a switch only where there is one.
    static LightControl* Find();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline Ref<LightControl> current_;
};

}  // namespace kivo
