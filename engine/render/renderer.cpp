/*
 * Keeps a renderer's material list and its registration with the world's render system, which
 * lasts from enable to disable. Materials stay shared until material() swaps the first one for a
 * private clone; either setter ends that ownership, so the next material() call clones again.
 */
#include "engine/render/renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace kivo {

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    ownsFirstMaterial_ = false;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
    } else {
        materials_.front() = std::move(material);
    }
    ownsFirstMaterial_ = false;
}

const std::shared_ptr<Material>& Renderer::material() {
    // front() needs an element, so an empty list gets a null slot first; a null first material
    // then becomes a new default one.
    if (materials_.empty()) materials_.push_back(nullptr);
    if (!ownsFirstMaterial_) {
        materials_.front() = materials_.front() != nullptr ? materials_.front()->Clone() : std::make_shared<Material>();
        ownsFirstMaterial_ = true;
    }
    return materials_.front();
}

void Renderer::OnEnable() { gameObject().world().Service<RenderSystem>().Add(*this); }

void Renderer::OnDisable() { gameObject().world().Service<RenderSystem>().Remove(*this); }

}  // namespace kivo
