#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/render/sprite_atlas.h"

namespace kivo {

// Late binding of sprites to atlases. A late-bound sprite that is put to use
// asks for its atlas by tag through atlasRequested; whoever answers (the
// game's atlas loader) loads it and calls the callback with it, and every
// sprite waiting for that tag then takes its pixels from it.
class SpriteAtlasManager : public WorldService {
public:
    using AtlasCallback = std::function<void(const std::shared_ptr<const SpriteAtlas>& atlas)>;

    explicit SpriteAtlasManager(World& world);

    Event<const std::string&, const AtlasCallback&> atlasRequested;

    // Binds the sprite now if its atlas has arrived; otherwise it waits, and
    // the atlas is asked for unless a request for it is already out. Bound
    // sprites are left alone.
    void Request(const std::shared_ptr<Sprite>& sprite);

private:
    struct Waiting {
        std::string tag;
        std::weak_ptr<Sprite> sprite;
    };

    void Deliver(const std::string& tag, const std::shared_ptr<const SpriteAtlas>& atlas);
    void Bind(Sprite& sprite, const SpriteAtlas& atlas) const;
    bool IsRequested(const std::string& tag) const;

    // Not kept alive here: an atlas lives as long as its holders, and one that
    // is gone is asked for again.
    std::vector<std::weak_ptr<const SpriteAtlas>> arrived_;
    std::vector<std::string> requested_;
    std::vector<Waiting> waiting_;
};

}  // namespace kivo
