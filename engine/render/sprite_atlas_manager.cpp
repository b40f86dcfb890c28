/*
 * Matches late-bound sprites with atlases by tag. Request binds at once from an atlas that is
 * still alive, or queues the sprite and raises atlasRequested at most once per outstanding tag.
 * The listener's answer comes back through Deliver, which clears the request and serves the queue.
 */
#include "engine/render/sprite_atlas_manager.h"

#include <algorithm>

#include "engine/core/log.h"

namespace kivo {

SpriteAtlasManager::SpriteAtlasManager(World&) {}

void SpriteAtlasManager::Request(const std::shared_ptr<Sprite>& sprite) {
    if (sprite == nullptr || sprite->isBound() || sprite->atlasTag().empty()) return;
    const std::string& tag = sprite->atlasTag();
    // Expired atlases go first, so lock() below finds a live one.
    std::erase_if(arrived_, [](const std::weak_ptr<const SpriteAtlas>& atlas) { return atlas.expired(); });
    for (const auto& weak : arrived_) {
        const auto atlas = weak.lock();
        if (atlas->tag() == tag) {
            Bind(*sprite, *atlas);
            // Done even when the atlas lacks the sprite's name: Bind has logged that, and asking
            // again would not help.
            return;
        }
    }
    waiting_.push_back(Waiting{tag, sprite});
    // Nobody listening yet: the next sprite of this tag asks again.
    if (IsRequested(tag) || atlasRequested.subscriberCount() == 0) return;
    // Recorded before raising, because a listener may answer inside the call; Deliver would then
    // find no tag to erase, and a tag added afterwards would block later requests.
    requested_.push_back(tag);
    atlasRequested.Raise(tag, [this, tag](const std::shared_ptr<const SpriteAtlas>& atlas) { Deliver(tag, atlas); });
}

void SpriteAtlasManager::Deliver(const std::string& tag, const std::shared_ptr<const SpriteAtlas>& atlas) {
    // Cleared on failure too, so that a later Request can ask again.
    std::erase(requested_, tag);
    if (atlas == nullptr) return;  // the load failed; its sprites stay blank and ask again when next used
    arrived_.push_back(atlas);
    // Each entry of the tag is dropped, even if its sprite is gone or not in the atlas. A sprite
    // queued twice is bound by its first entry and skipped at the second.
    std::erase_if(waiting_, [&](const Waiting& waiting) {
        if (waiting.tag != tag) return false;
        if (const auto sprite = waiting.sprite.lock(); sprite != nullptr && !sprite->isBound()) Bind(*sprite, *atlas);
        return true;
    });
}

void SpriteAtlasManager::Bind(Sprite& sprite, const SpriteAtlas& atlas) const {
    const std::shared_ptr<Sprite> source = atlas.GetSprite(sprite.name());
    if (source == nullptr) {
        Log::Warning("Sprite \"" + sprite.name() + "\" is not in the atlas \"" + atlas.tag() + "\"");
        return;
    }
    sprite.BindTo(*source);
}

bool SpriteAtlasManager::IsRequested(const std::string& tag) const {
    return std::find(requested_.begin(), requested_.end(), tag) != requested_.end();
}

}  // namespace kivo
