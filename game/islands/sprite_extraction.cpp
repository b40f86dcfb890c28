/*
 * Loads the island's sprite atlases in a chain and answers sprite lookups from them. Awake
 * requests the pattern atlas; its callback either sets patternAtlasReady or requests the glow
 * atlas, whose callback then sets it. The lookups read only the two atlas pointers, so they can be
 * called at any time and give null until the matching atlas is there.
 */
#include "game/islands/sprite_extraction.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/frame/public_static_vars.h"

namespace kivo {

std::string SpriteExtraction::PatternAtlasAddress(std::string_view island) {
    std::string address = "Atlasses/";
    address.append(island).append("Patterns");
    return address;
}

void SpriteExtraction::Awake() {
    // Cleared before the load is requested, so that a flag set by the callback is not overwritten
    // here.
    PublicStaticVars::patternAtlasReady = false;
    // Read once and carried into the callback, because the static island name may have changed by
    // the time the atlas arrives.
    const bool needsGlowAtlas = PublicStaticVars::island == kFluorescentIsland;
    // The loads may outlive this scene: a later island scene's flag is not this one's to set.
    Ref<SpriteExtraction> self(this);
    gameObject().world().Service<AssetLoader>().Load<SpriteAtlas>(
        PatternAtlasAddress(PublicStaticVars::island), [self, needsGlowAtlas](const AssetResult<SpriteAtlas>& loaded) {
            if (self) self->PatternAtlasArrived(loaded, needsGlowAtlas);
        });
}

void SpriteExtraction::PatternAtlasArrived(const AssetResult<SpriteAtlas>& loaded, bool needsGlowAtlas) {
    if (!loaded.Ok()) return;
    _spriteAtlas = loaded.asset;
    if (!needsGlowAtlas) {
        PublicStaticVars::patternAtlasReady = true;
        return;
    }
    Ref<SpriteExtraction> self(this);
    gameObject().world().Service<AssetLoader>().Load<SpriteAtlas>(
        kGlowAtlasAddress, [self](const AssetResult<SpriteAtlas>& glow) {
            if (self) self->GlowAtlasArrived(glow);
        });
}

void SpriteExtraction::GlowAtlasArrived(const AssetResult<SpriteAtlas>& loaded) {
    if (!loaded.Ok()) return;
    _glowAtlas = loaded.asset;
    // Only PatternAtlasArrived requests this load, after storing its own atlas, so both are
    // present here.
    PublicStaticVars::patternAtlasReady = true;
}

std::shared_ptr<Sprite> SpriteExtraction::GetSprite(std::string_view spriteName) const {
    return _spriteAtlas != nullptr ? _spriteAtlas->GetSprite(spriteName) : nullptr;
}

std::shared_ptr<Sprite> SpriteExtraction::GetGlowSprite(std::string_view spriteName) const {
    return _glowAtlas != nullptr ? _glowAtlas->GetSprite(spriteName) : nullptr;
}

std::shared_ptr<Sprite> SpriteExtraction::GetPatternGlowSprite(std::string_view patternSpriteName) const {
    return GetGlowSprite(std::string(patternSpriteName) + "_glow");
}

}  // namespace kivo
