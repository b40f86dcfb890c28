#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_filter.h"

namespace kivo {

// Looked up again only when the filter it found has gone, since renderers are walked every frame.
MeshFilter* MeshRenderer::meshFilter() const {
    MeshFilter* filter = meshFilter_.Get();
    if (filter == nullptr) {
        filter = gameObject().GetComponent<MeshFilter>();
        meshFilter_ = filter;
    }
    return filter;
}

}  // namespace kivo
