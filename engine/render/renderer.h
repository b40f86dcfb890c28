#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace kivo {

// Something a camera draws, with one material per sub-mesh. Drawn while enabled on an active
// object whose layer is in the camera's culling mask.
class Renderer : public Behaviour {
public:
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The first material, or none.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own instance of its first material, made on first use, so that changing it
    // (a fade's "_Color") changes no other object. Assigning a shared material drops the instance.
    const std::shared_ptr<Material>& material();

    bool castShadows = true;
    bool receiveShadows = true;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    std::vector<std::shared_ptr<Material>> materials_;
    bool ownsFirstMaterial_ = false;
    int drawSlot_ = -1;  // in the render system's list while registered
};

}  // namespace kivo
