/*
 * Turns an island's JSON into checked data, and that data into scene objects, in two separate
 * steps that RegisterIslandKind gives to the asset loader. Reading goes from the root through the
 * packs to their patterns, and the first fault met fails the whole island with a message saying
 * what is wrong. Building relies on those checks and does not repeat them. A pack's
 * ContentContainer gets its fields and starting state while it is built, because it reads them in
 * its Awake.
 */
#include "game/islands/island_asset.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/io/files.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/islands/content_container.h"
#include "game/islands/content_container_ui_progress.h"

namespace kivo {
namespace {

using Json = nlohmann::json;
using Outcome = Result<IslandAsset>;

// Far beyond any island; more is damaged data.
constexpr std::size_t kMaxPacks = 200;
constexpr std::size_t kMaxPatternsPerPack = 16;
constexpr float kGlowScale = 1.6f;
constexpr float kBeadSize = 30.0f;
constexpr float kBeadSpacing = 36.0f;

// The test for a finite value comes after narrowing to float, so a JSON number that becomes
// infinite as a float is refused. The output may have been changed even when the result is false.
bool ReadFloat(const Json& json, const char* name, float& out) {
    const auto found = json.find(name);
    if (found == json.end() || !found->is_number()) return false;
    out = found->get<float>();
    return std::isfinite(out);
}

bool ReadBool(const Json& json, const char* name, bool& out) {
    const auto found = json.find(name);
    if (found == json.end() || !found->is_boolean()) return false;
    out = found->get<bool>();
    return true;
}

// An empty string counts as missing, so a name accepted here has at least one character.
bool ReadString(const Json& json, const char* name, std::string& out) {
    const auto found = json.find(name);
    if (found == json.end() || !found->is_string()) return false;
    out = found->get<std::string>();
    return !out.empty();
}

Result<IslandPackData> ReadPack(const Json& json) {
    using PackResult = Result<IslandPackData>;
    IslandPackData pack;
    if (!json.is_object() || !ReadString(json, "name", pack.name)) return PackResult::Failure("a pack has no name");
    // Made only after the name has been read, because its messages quote that name.
    const auto fail = [&](const std::string& why) { return PackResult::Failure("pack \"" + pack.name + "\" " + why); };
    if (!ReadFloat(json, "x", pack.position.x) || !ReadFloat(json, "y", pack.position.y) ||
        !ReadFloat(json, "size", pack.size) || pack.size <= 0.0f) {
        return fail("has no place or size");
    }
    if (!ReadBool(json, "glow", pack.glow) || !ReadBool(json, "beads", pack.beads)) return fail("has no glow or beads");
    const auto patterns = json.find("patterns");
    // A pack must have a first pattern, since its silhouette is drawn from entry 0. The upper
    // limit is inclusive: 16 patterns pass, 17 do not.
    if (patterns == json.end() || !patterns->is_array() || patterns->empty() ||
        patterns->size() > kMaxPatternsPerPack) {
        return fail("needs between 1 and " + std::to_string(kMaxPatternsPerPack) + " patterns");
    }
    for (const Json& entry : *patterns) {
        IslandPatternData pattern;
        if (!entry.is_object() || !ReadString(entry, "spritePath", pattern.spritePath) ||
            !ReadBool(entry, "unlocked", pattern.unlocked) ||
            !ReadBool(entry, "useGreyScaleBuilder", pattern.useGreyScaleBuilder)) {
            return fail("has a pattern without its name or state");
        }
        if (!IsPlainFileName(pattern.spritePath)) {
            return fail("names the pattern \"" + pattern.spritePath + "\", which is not a plain file name");
        }
        pack.patterns.push_back(std::move(pattern));
    }
    return PackResult::Success(std::move(pack));
}

GameObject* AddRect(Scene& scene, const std::string& name, Transform* parent, Vec2 position, Vec2 size) {
    GameObject* object = scene.CreateGameObject(name, std::make_unique<RectTransform>(), parent);
    auto& rect = static_cast<RectTransform&>(object->transform());
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return object;
}

Image* AddPicture(Scene& scene, const std::string& name, Transform* parent, Vec2 position, Vec2 size,
                  std::shared_ptr<Sprite> sprite) {
    Image* image = AddRect(scene, name, parent, position, size)->AddComponent<Image>();
    image->SetSprite(std::move(sprite));
    return image;
}

// Makes new entries on every call, so two builds of one asset do not share progress. The completed
// flags and the last completed index keep their defaults.
std::shared_ptr<ContentContainerState> FreshState(const IslandPackData& pack) {
    auto state = std::make_shared<ContentContainerState>();
    auto& list = state->selectablePatternStates.emplace();
    for (const IslandPatternData& pattern : pack.patterns) {
        auto entry = std::make_shared<SelectablePatternState>();
        entry->spritePath = pattern.spritePath;
        entry->unlocked = pattern.unlocked;
        entry->useGreyScaleBuilder = pattern.useGreyScaleBuilder;
        list.push_back(std::move(entry));
    }
    return state;
}

// The glow comes first among the pack's children, so it is drawn behind the picture.
void AddPack(Scene& scene, const IslandAsset& island, const IslandPackData& data, Transform& parent) {
    // The object's name is what ContentContainer uses to ask for its stored progress, so a pack
    // renamed in the asset no longer asks for its old record.
    GameObject* object = AddRect(scene, data.name, &parent, data.position, Vec2(data.size));
    Image* glow = nullptr;
    if (data.glow) {
        glow = AddPicture(scene, "Glow", &object->transform(), Vec2(0.0f), Vec2(data.size * kGlowScale),
                          island.atlas->GetSprite("Glow"));
        // At 1.6 times the pack's size the glow reaches past the picture (320 for a pack of 200),
        // where it could otherwise take taps meant for something else.
        glow->raycastTarget = false;
    }
    // Starts without a sprite: the ContentContainer sets one once its state is known and the
    // pattern atlas is ready.
    Image* picture = AddPicture(scene, "Picture", &object->transform(), Vec2(0.0f), Vec2(data.size), nullptr);
    auto* pack = object->AddComponent<ContentContainer>();
    pack->img = picture;
    pack->btn = picture->gameObject().AddComponent<Button>();
    pack->optionalGlowImage = glow;
    if (data.beads) {
        // Half the pack plus half a bead below the centre: for size 200 that is -100 - 15 = -115,
        // so beads 30 high begin at the pack's lower edge.
        const float below = -data.size * 0.5f - kBeadSize * 0.5f;
        GameObject* row = AddRect(scene, "Beads", &object->transform(), {0.0f, below}, Vec2(0.0f));
        auto* beads = row->AddComponent<ContentContainerUIProgress>();
        // Centres the row on the pack: three patterns give -36 * 2 * 0.5 = -36, so the beads sit
        // at -36, 0 and 36, while a single bead sits at 0.
        const float first = -kBeadSpacing * (static_cast<float>(data.patterns.size()) - 1.0f) * 0.5f;
        for (std::size_t i = 0; i < data.patterns.size(); ++i) {
            Image* bead = AddPicture(scene, "Bead" + std::to_string(i), &row->transform(),
                                     {first + kBeadSpacing * static_cast<float>(i), 0.0f}, Vec2(kBeadSize),
                                     island.atlas->GetSprite("Bead"));
            bead->raycastTarget = false;
            beads->beadProgressIndicators.emplace_back(bead);
        }
    }
    // Has to be set before the pack's Awake, which would otherwise register an empty state in its
    // place.
    pack->state = FreshState(data);
}

}  // namespace

Result<IslandAsset> ReadIslandAsset(std::string_view name, std::string_view json, const ReadRelatedFile& readFile) {
    const std::string label = "island \"" + std::string(name) + "\"";
    // With exceptions turned off, broken text gives a discarded value, which is not an object
    // either, so the next check catches both cases.
    const Json root = Json::parse(json, nullptr, false);
    if (!root.is_object()) return Outcome::Failure(label + " is not a JSON object");
    IslandAsset island;
    if (!ReadString(root, "island", island.island) || !ReadFloat(root, "width", island.size.x) ||
        !ReadFloat(root, "height", island.size.y) || island.size.x <= 0.0f || island.size.y <= 0.0f) {
        return Outcome::Failure(label + " has no name or size");
    }
    const auto atlas = root.find("atlas");
    if (atlas == root.end() || !atlas->is_object()) return Outcome::Failure(label + " has no atlas");
    Result<std::shared_ptr<SpriteAtlas>> decoded = DecodeSpriteAtlas(island.island, atlas->dump(), readFile);
    if (!decoded.Ok()) return Outcome::Failure(label + ": " + decoded.error);
    island.atlas = std::move(decoded.value);
    const auto packs = root.find("packs");
    // Unlike a pack's patterns, this list may be empty: an island without packs is accepted, one
    // without the list is not.
    if (packs == root.end() || !packs->is_array() || packs->size() > kMaxPacks) {
        return Outcome::Failure(label + " has no list of packs");
    }
    for (const Json& entry : *packs) {
        Result<IslandPackData> pack = ReadPack(entry);
        if (!pack.Ok()) return Outcome::Failure(label + ": " + pack.error);
        island.packs.push_back(std::move(pack.value));
    }
    return Outcome::Success(std::move(island));
}

// The island's rectangle hangs from its left edge, so that at the scroll view's left edge
// it shows the island's start (the first pack) until a stored position says otherwise.
GameObject* BuildIsland(const IslandAsset& island, Scene& scene) {
    GameObject* root = AddRect(scene, island.island, nullptr, Vec2(0.0f), island.size);
    auto& rect = static_cast<RectTransform&>(root->transform());
    // Anchors and pivot share the middle of the left side, so the zero position given above lines
    // up the island's left edge with its parent's.
    rect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    rect.SetPivot({0.0f, 0.5f});
    root->AddComponent<Image>()->SetSprite(island.atlas->GetSprite("Island"));
    // Packs become children in the asset's order, so where two overlap the later one is drawn on
    // top.
    for (const IslandPackData& pack : island.packs) AddPack(scene, island, pack, root->transform());
    return root;
}

void RegisterIslandKind(AssetLoader& loader) {
    loader.RegisterObjectKind<IslandAsset>(
        kIslandKind,
        [](const AssetSource& source) -> Result<std::shared_ptr<IslandAsset>> {
            // Captures the source by reference, so this reader must not be kept beyond the call
            // that decodes the island.
            const auto readFile = [&source](const std::string& path) { return source.ReadRelated(path); };
            Result<IslandAsset> island = ReadIslandAsset(source.address, source.text(), readFile);
            if (!island.Ok()) return Result<std::shared_ptr<IslandAsset>>::Failure(island.error);
            return Result<std::shared_ptr<IslandAsset>>::Success(std::make_shared<IslandAsset>(std::move(island.value)));
        },
        BuildIsland);
}

}  // namespace kivo
