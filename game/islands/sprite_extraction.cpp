/*
 * Loads the island's pattern sprites and hands them out by name. Awake clears the shared ready
 * flag and starts a chain of one or two atlas loads; the callback of the last one sets the flag,
 * which SelectablePattern polls before it asks for sprites. The getters give null while their
 * atlas is absent. White silhouettes are built from the atlas pixels on first request and kept for
 * later ones.
 */
#include "game/islands/sprite_extraction.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/texture.h"
#include "game/frame/public_static_vars.h"

namespace kivo {

std::string SpriteExtraction::PatternAtlasAddress(std::string_view island) {
    std::string address = "Atlasses/";
    address.append(island).append("Patterns");
    return address;
}

void SpriteExtraction::Awake() {
    // Cleared before the load is requested, so a value left by an earlier island scene cannot
    // release waiting buttons, and a callback that comes at once is not overwritten.
    PublicStaticVars::patternAtlasReady = false;
    // Decided once and carried through the callback, so a later change of the static island cannot
    // alter this chain.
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
    // Stored before the flag goes up, because readers fetch sprites as soon as they see it set.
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

std::shared_ptr<Sprite> SpriteExtraction::GetSilhouetteSprite(std::string_view spriteName) {
    if (const auto made = silhouettes_.find(spriteName); made != silhouettes_.end()) return made->second;
    const std::shared_ptr<Sprite> picture = GetSprite(spriteName);
    // A miss is not remembered, so a request made before the atlas arrived can succeed later.
    if (picture == nullptr || !picture->isBound()) return nullptr;
    const Texture& source = *picture->texture()->texture();
    const SpriteRect& rect = picture->rect();
    const int left = static_cast<int>(rect.x);
    const int top = static_cast<int>(rect.y);
    auto shape = std::make_shared<Texture>(static_cast<int>(rect.width), static_cast<int>(rect.height));
    const std::string name = std::string(spriteName) + "_silhouette";
    shape->name = name;
    for (int y = 0; y < shape->height(); ++y) {
        for (int x = 0; x < shape->width(); ++x) {
            // With the rect at (64, 32), pixel (0, 0) comes from (64, 32) of the source texture.
            // Copying the alpha as it is keeps soft edges soft.
            shape->SetPixel(x, y, Color32{255, 255, 255, source.GetPixel(left + x, top + y).a});
        }
    }
    // The new texture holds this one shape, so its rect starts at 0, 0. Size, pivot and pixels per
    // unit are the picture's, which lets the silhouette stand in for it without shifting or
    // scaling.
    auto silhouette = std::make_shared<Sprite>(name, std::make_shared<SpriteTexture>(std::move(shape)),
                                               SpriteRect{0.0f, 0.0f, rect.width, rect.height}, picture->pivot(),
                                               picture->pixelsPerUnit());
    silhouettes_.emplace(std::string(spriteName), silhouette);
    return silhouette;
}

}  // namespace kivo
