/*
 * Collects the child rectangles once at start and moves them every frame, so children added later
 * do not drift.
 */
#include "game/islands/cloud_controller.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace kivo {

void CloudController::Start() {
    container_ = AsRectTransform(&transform());
    for (Transform* child : transform().children()) {
        if (RectTransform* cloud = AsRectTransform(child)) clouds_.emplace_back(cloud);
    }
}

void CloudController::Update() {
    if (!container_) return;
    const float halfContainer = container_->rect().width * 0.5f;
    for (const Ref<RectTransform>& cloud : clouds_) {
        if (!cloud) continue;
        cloud->Translate(Vec3(-speed * Time::deltaTime(), 0.0f, 0.0f));
        const float halfCloud = cloud->rect().width * 0.5f;
        Vec3 position = cloud->localPosition();
        // With a container 800 wide and a cloud 100 wide, the cloud wraps once x is below -450 and
        // reappears at 450, its left edge on the container's right edge.
        if (-halfContainer > position.x + halfCloud) {
            position.x = halfContainer + halfCloud;
            cloud->SetLocalPosition(position);
        }
    }
}

}  // namespace kivo
