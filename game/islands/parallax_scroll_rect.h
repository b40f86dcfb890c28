#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/scroll_rect.h"

namespace kivo {

// A background layer that scrolls with the island at a fraction of its speed: whenever the
// master scroll view moves, the scroll view on this object takes the master's normalized
// position times parallaxModifier. Left empty, the master is the scroll view on the child
// named "ScrollRect" of this object's parent's parent.
class ParallaxScrollRect : public Behaviour {
public:
    static constexpr const char* kMasterName = "ScrollRect";

    float parallaxModifier = 0.25f;
    Ref<ScrollRect> masterScrollRect;
    Ref<ScrollRect> internalScrollRect;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    ScrollRect* FindMaster() const;
    void Follow(Vec2 masterPosition);

    UiEvent<Vec2>::ListenerId listener_ = 0;
};

}  // namespace kivo
