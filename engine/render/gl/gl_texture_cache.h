#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/gl/gl_objects.h"

namespace kivo {

class Texture;

// The images drawn so far, uploaded on first use and again after each change. Rows go up
// bottom first, as GL counts them, so texture coordinates from the bottom-left corner read
// the picture upright, as they do in a render texture.
class GlTextureCache {
public:
    // 0 for an image without pixels.
    GLuint Get(const Texture& texture);
    // Lets go of the textures of images that no longer exist.
    void Sweep();
    std::size_t size() const { return textures_.size(); }

private:
    struct Entry {
        GlTexture texture;
        std::uint32_t generation = 0;
        std::uint64_t version = 0;
    };

    void Upload(const Texture& texture, Entry& entry);

    std::unordered_map<std::uint32_t, Entry> textures_;  // by object slot
    std::vector<Color32> rowScratch_;
};

}  // namespace kivo
