/*
 * Applies the render queue once, at start, so changing queue afterwards has no effect; without a
 * renderer or material nothing happens.
 */
#include "game/menu/force_render_queue.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace kivo {

void ForceRenderQueue::Start() {
    mR = gameObject().GetComponent<MeshRenderer>();
    if (!mR) return;
    if (const std::shared_ptr<Material>& material = mR->material()) material->SetRenderQueue(queue);
}

}  // namespace kivo
