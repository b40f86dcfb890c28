/*
 * Indexes an atlas's sprites by name and looks them up without copying the name asked for.
 */
#include "engine/render/sprite_atlas.h"

namespace kivo {

SpriteAtlas::SpriteAtlas(std::string tag, std::shared_ptr<SpriteTexture> texture,
                         std::vector<std::shared_ptr<Sprite>> sprites)
    : tag_(std::move(tag)), texture_(std::move(texture)) {
    for (auto& sprite : sprites) {
        // Copied first because the sprite is moved in the next call. On a duplicate name emplace
        // keeps the earlier sprite.
        const std::string name = sprite->name();
        sprites_.emplace(name, std::move(sprite));
    }
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    const auto found = sprites_.find(name);
    return found != sprites_.end() ? found->second : nullptr;
}

}  // namespace kivo
