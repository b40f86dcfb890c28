#include "scenes/ui_art.h"

#include <set>
#include <string>

#include "engine/assets/asset_loader.h"
#include "engine/assets/content_path.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/render/sprite_atlas_decoder.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "scenes/ui_parts.h"

namespace kivo {
namespace {

constexpr const char* kUiAtlasAddress = "Atlasses/UI";

std::shared_ptr<SpriteAtlas> ReadUiAtlas(AssetCatalog& catalog) {
    const CatalogEntry* entry = catalog.Find(kUiAtlasAddress);
    // An address the catalog does not know is not logged here; the warnings for missing sprite
    // names are then the only trace.
    if (entry == nullptr) return nullptr;
    const std::string path = catalog.PathOf(*entry);
    Result<std::string> index = ReadStoredText(path, kMaxContentFileBytes);
    if (index.Ok()) {
        // Images are looked up beside the index file. For a path without a slash, npos + 1 wraps
        // to 0 and the folder is empty.
        const std::string folder = path.substr(0, path.find_last_of('/') + 1);
        Result<std::shared_ptr<SpriteAtlas>> atlas =
            DecodeSpriteAtlas("UI", index.value, [&folder](const std::string& image) {
                return ReadStoredBytes(folder + image, kMaxContentFileBytes);
            });
        if (atlas.Ok()) return atlas.value;
        // The decode error takes the place of the read error, so the one log line below serves
        // both failures.
        index.error = atlas.error;
    }
    Log::Error(std::string("Failed to load asset \"") + kUiAtlasAddress + "\": " + index.error);
    return nullptr;
}

class UiArt : public WorldService {
public:
    explicit UiArt(World& world) : atlas_(ReadUiAtlas(world.Service<AssetLoader>().catalog())) {}

    std::shared_ptr<Sprite> Get(std::string_view name) {
        if (atlas_ != nullptr) {
            if (std::shared_ptr<Sprite> sprite = atlas_->GetSprite(name)) return sprite;
        }
        if (missing_.insert(std::string(name)).second)
            Log::Warning("The UI art has no sprite " + std::string(name) + "; a plain one stands in");
        // Built anew on each miss, so two requests for one missing name give two separate sprites.
        return PlainSprite(std::string(name), Color32{255, 255, 255, 255});
    }

private:
    std::shared_ptr<SpriteAtlas> atlas_;
    std::set<std::string, std::less<>> missing_;
};

}  // namespace

std::shared_ptr<Sprite> UiSprite(World& world, std::string_view name) { return world.Service<UiArt>().Get(name); }

Image* AddArtImage(Scene& scene, const std::string& name, Transform& parent, std::string_view spriteName) {
    Image* image = AddRect(scene, name, &parent).gameObject().AddComponent<Image>();
    image->SetSprite(UiSprite(scene.world(), spriteName));
    return image;
}

void ShowButtonArt(Image& image, Selectable& button, std::string_view name) {
    World& world = image.gameObject().world();
    image.SetSprite(UiSprite(world, name));
    button.pressedSprite = UiSprite(world, std::string(name) + "_pressed");
}

}  // namespace kivo
