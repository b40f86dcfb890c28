/*
 * Connects the engine's atlas requests to the asset loader: enabling subscribes a handler, each
 * request starts a load, and the finished load goes to the callback that came with it. No request
 * state is kept in the component, so overlapping requests cannot mix up their callbacks.
 */
#include "game/islands/atlas_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace kivo {

void AtlasManager::OnEnable() {
    gameObject().world().DontDestroyOnLoad(&gameObject());
    // Registered under this, the same key OnDisable uses to remove the handler that captures it.
    gameObject().world().Service<SpriteAtlasManager>().atlasRequested.Add(
        this, [this](const std::string& atlasTag, const SpriteAtlasManager::AtlasCallback& callback) {
            RequestAtlas(atlasTag, callback);
        });
}

void AtlasManager::OnDisable() { gameObject().world().Service<SpriteAtlasManager>().atlasRequested.Remove(this); }

void AtlasManager::RequestAtlas(const std::string& atlasTag, const SpriteAtlasManager::AtlasCallback& callback) {
    // The callback travels with its load: the loader keeps it until the atlas arrives.
    gameObject().world().Service<AssetLoader>().Load<SpriteAtlas>(
        kAddressPrefix + atlasTag,
        [callback](const AssetResult<SpriteAtlas>& loaded) { AtlasReady(loaded, callback); });
}

void AtlasManager::AtlasReady(const AssetResult<SpriteAtlas>& loaded, const SpriteAtlasManager::AtlasCallback& callback) {
    if (callback) callback(loaded.asset);
}

}  // namespace kivo
