#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/asset_loader.h"
#include "engine/render/sprite_atlas.h"
#include "game/frame/singleton.h"

namespace kivo {

// The island scene's pattern sprites. At creation it clears patternAtlasReady and loads
// "Atlasses/" + island + "Patterns"; on "Fluorescent" the glow atlas
// "Atlasses/FluorescentBackground" follows, and the flag is set only when both have arrived.
// A failed load leaves the flag clear, so the tiles keep waiting without sprites (the loader
// has logged why). The scene builder only adds it; it has no settings.
class SpriteExtraction : public Singleton<SpriteExtraction> {
public:
    static constexpr const char* kFluorescentIsland = "Fluorescent";
    static constexpr const char* kGlowAtlasAddress = "Atlasses/FluorescentBackground";

    // The address of an island's pattern atlas: "Atlasses/TrafficPatterns" on "Traffic".
    static std::string PatternAtlasAddress(std::string_view island);

    // None until the atlas has arrived, or when it has no sprite of that name.
    std::shared_ptr<Sprite> GetSprite(std::string_view spriteName) const;
    // None outside "Fluorescent", so no pattern elsewhere shows a glow.
    std::shared_ptr<Sprite> GetGlowSprite(std::string_view spriteName) const;
    // The glow of a pattern's sprite, named after it with "_glow"; none where GetGlowSprite gives none.
    std::shared_ptr<Sprite> GetPatternGlowSprite(std::string_view patternSpriteName) const;
    // The pattern's shape in white, its picture's alpha kept: what a locked pattern shows, light
    // on any backdrop whatever its colours. Made once per name; none where GetSprite gives none.
    std::shared_ptr<Sprite> GetSilhouetteSprite(std::string_view spriteName);

protected:
    void Awake() override;

private:
    void PatternAtlasArrived(const AssetResult<SpriteAtlas>& loaded, bool needsGlowAtlas);
    void GlowAtlasArrived(const AssetResult<SpriteAtlas>& loaded);

    std::shared_ptr<const SpriteAtlas> _spriteAtlas;
    std::shared_ptr<const SpriteAtlas> _glowAtlas;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> silhouettes_;
};

}  // namespace kivo
