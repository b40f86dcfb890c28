#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace kivo {

// The handle of the palette drawer. The drawer is the handle's parent object; positions are
// its local position in canvas units. Bead input's drag operations call SetOrigin, MoveDrawer
// and ToggleDrawer with the touch's screen x.
class DrawerBtn : public Behaviour {
public:
    static constexpr float kRestY = 420.0f;
    static constexpr float kToggleSeconds = 0.7f;

    // Touch x when the drag began, screen pixels.
    float xOrigin = 0.0f;
    // The drawer's local x when the drag began.
    float xOriginDrawer = 0.0f;
    // The current drag distance.
    float diff = 0.0f;
    // The drawer's local x when open and when closed.
    std::int32_t openLimit = -270;
    std::int32_t closedLimit = -94;
    bool open = false;

    void SetOrigin(float x);
    void MoveDrawer(float x);
    void ToggleDrawer();
    // The drawer peeks out and back twice; run when the loading screen has gone.
    void AttentionAnimation();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Transform* Drawer() const;
};

}  // namespace kivo
