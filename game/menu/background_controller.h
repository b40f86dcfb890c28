#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kivo {

class GameObject;

// Shows a scene's winter or summer background after the season the main menu decided
// (activeSeason; summer before the first menu visit). The scene builder sets both fields.
class BackgroundController : public Behaviour {
public:
    Ref<GameObject> winterBackground;
    Ref<GameObject> summerBackground;

protected:
    void Start() override;
};

}  // namespace kivo
