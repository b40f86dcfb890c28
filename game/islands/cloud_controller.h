#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kivo {

class RectTransform;

// Drifts its child rectangles (the clouds) to the left across its own rectangle, and puts
// each one back just beyond the right edge once it has wholly left on the left.
class CloudController : public Behaviour {
public:
    // Canvas units per second.
    float speed = 2.5f;

protected:
    void Start() override;
    void Update() override;

private:
    Ref<RectTransform> container_;
    std::vector<Ref<RectTransform>> clouds_;
};

}  // namespace kivo
