#pragma once

#include "engine/core/component.h"

namespace kivo {

// A listener of the scene's light switch (LightControl): each decides for itself what the dark
// means for its object.
class LightBehaviour : public Behaviour {
public:
    virtual void ToggleLight(bool isLightOn) = 0;
};

}  // namespace kivo
