/*
 * Keeps one GL texture per image slot and hands out its name, uploading only when the image is new
 * or has changed. Get compares the image's generation and version with those noted at the last
 * Upload, and Sweep drops the entries whose object is gone. The calls need a current GL context.
 */
#include "engine/render/gl/gl_texture_cache.h"

#include <algorithm>

#include "engine/render/texture.h"

namespace kivo {

GLuint GlTextureCache::Get(const Texture& texture) {
    const std::size_t pixelCount = static_cast<std::size_t>(std::max(texture.width(), 0)) * std::max(texture.height(), 0);
    if (pixelCount == 0 || texture.pixels().size() != pixelCount) return 0;
    Entry& entry = textures_[texture.SlotIndex()];
    // Generation is checked besides the version because another image can take over a slot and
    // happen to have the same version number.
    if (!entry.texture || entry.generation != texture.SlotGeneration() || entry.version != texture.version()) {
        Upload(texture, entry);
    }
    return entry.texture.get();
}

void GlTextureCache::Sweep() {
    std::erase_if(textures_,
                  [](const auto& entry) { return Object::Lookup(entry.first, entry.second.generation) == nullptr; });
}

void GlTextureCache::Upload(const Texture& texture, Entry& entry) {
    const int width = texture.width();
    const int height = texture.height();
    rowScratch_.resize(texture.pixels().size());
    // In an image of 3 rows, row 0 lands in row 2 and row 2 in row 0.
    for (int row = 0; row < height; ++row) {
        const auto from = texture.pixels().begin() + static_cast<std::ptrdiff_t>(row) * width;
        std::copy(from, from + width, rowScratch_.begin() + static_cast<std::ptrdiff_t>(height - 1 - row) * width);
    }
    if (!entry.texture) entry.texture = Make<GlTexture>(glGenTextures);
    glBindTexture(GL_TEXTURE_2D, entry.texture.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rowScratch_.data());
    // Only level 0 is filled, while GL's default minifying filter expects mipmaps and would leave
    // the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    entry.generation = texture.SlotGeneration();
    entry.version = texture.version();
}

}  // namespace kivo
