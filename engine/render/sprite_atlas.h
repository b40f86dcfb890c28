#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"

namespace kivo {

// One texture holding many named sprites.
class SpriteAtlas {
public:
    SpriteAtlas(std::string tag, std::shared_ptr<SpriteTexture> texture, std::vector<std::shared_ptr<Sprite>> sprites);

    const std::string& tag() const { return tag_; }
    const std::shared_ptr<SpriteTexture>& texture() const { return texture_; }
    int spriteCount() const { return static_cast<int>(sprites_.size()); }
    // None when the atlas has no sprite of that name.
    std::shared_ptr<Sprite> GetSprite(std::string_view name) const;

private:
    std::string tag_;
    std::shared_ptr<SpriteTexture> texture_;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
};

}  // namespace kivo
