/*
 * Moves the handle's parent along x, by drag or by tween. A drag calls SetOrigin first and then
 * MoveDrawer with each new touch x, while ToggleDrawer tweens to the limit that open does not
 * stand for.
 */
#include "game/builder/drawer_btn.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween_manager.h"
#include "game/scene_flow/loading_screen.h"

namespace kivo {

void DrawerBtn::Awake() {
    // The handler captures this, so OnDestroy has to remove it.
    LoadingScreen::LoadingComplete.Add(this, [this] { AttentionAnimation(); });
}

void DrawerBtn::OnDestroy() { LoadingScreen::LoadingComplete.Remove(this); }

Transform* DrawerBtn::Drawer() const { return transform().parent(); }

void DrawerBtn::AttentionAnimation() {
    Transform* drawer = Drawer();
    if (drawer == nullptr) return;
    gameObject()
        .world()
        .Service<TweenManager>()
        .LocalMove(*drawer, Vec3(-124.0f, kRestY, 0.0f), 0.6f)
        .SetEase(Ease::InOutCubic)
        .SetLoops(4, LoopType::PingPong);
}

void DrawerBtn::SetOrigin(float x) {
    Transform* drawer = Drawer();
    if (drawer == nullptr) return;
    // The finger takes the drawer over: a wiggle or a toggle still running would fight the drag.
    gameObject().world().Service<TweenManager>().Kill(drawer);
    xOrigin = x;
    xOriginDrawer = drawer->localPosition().x;
}

// Touch pixels are applied to canvas units one to one.
void DrawerBtn::MoveDrawer(float x) {
    Transform* drawer = Drawer();
    if (drawer == nullptr) return;
    diff = x - xOrigin;
    // Measured from the drag's start: with xOriginDrawer −94, xOrigin 300 and x 200, diff is −100
    // and the drawer goes to −194.
    Vec3 position(xOriginDrawer + diff, drawer->localPosition().y, 0.0f);
    // Going past a limit sets open; anywhere between the limits it keeps its value.
    if (position.x < static_cast<float>(openLimit)) {
        position.x = static_cast<float>(openLimit);
        open = true;
    } else if (position.x > static_cast<float>(closedLimit)) {
        position.x = static_cast<float>(closedLimit);
        open = false;
    }
    drawer->SetLocalPosition(position);
}

void DrawerBtn::ToggleDrawer() {
    Transform* drawer = Drawer();
    if (drawer == nullptr) return;
    TweenManager& tweens = gameObject().world().Service<TweenManager>();
    tweens.Kill(drawer);
    const float x = static_cast<float>(open ? closedLimit : openLimit);
    tweens.LocalMove(*drawer, Vec3(x, kRestY, 0.0f), kToggleSeconds).SetEase(Ease::InOutCubic);
    // Flipped as the tween starts, so a second press during the slide sends the drawer back.
    open = !open;
}

}  // namespace kivo
