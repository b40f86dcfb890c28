#pragma once

#include <memory>
#include <string>

#include "engine/assets/asset_loader.h"
#include "engine/core/component.h"
#include "engine/render/sprite_atlas_manager.h"

namespace kivo {

// Answers the engine's requests for atlases that late-bound sprites name: the atlas of tag T
// lives at "Atlasses/" + T. Once enabled it keeps its object across scene changes. The scene
// builder only adds it to an object of its own; it has no settings.
class AtlasManager : public Behaviour {
public:
    static constexpr const char* kAddressPrefix = "Atlasses/";

    // Starts loading "Atlasses/" + atlasTag; the callback receives that atlas when it has
    // arrived. Each request keeps its own callback, so requests in quick succession each get
    // their own atlas, in the order their loads complete.
    void RequestAtlas(const std::string& atlasTag, const SpriteAtlasManager::AtlasCallback& callback);
    // Hands a finished load to its request's callback. A failed load hands over none, which
    // lets the engine ask again the next time one of its sprites is used.
    static void AtlasReady(const AssetResult<SpriteAtlas>& loaded, const SpriteAtlasManager::AtlasCallback& callback);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace kivo
