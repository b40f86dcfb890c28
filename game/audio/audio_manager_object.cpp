/*
 * Builds the audio manager's object tree in a scene and requests its effect clips. A table pairs
 * each named effect with the manager field that receives its source, while the bead sounds form
 * two numbered groups under parents of their own. The same names make up the clip addresses in
 * EffectSounds, which lets LoadEffectClips match sources to clips by name. The tree is complete
 * before loading starts, and the clips are set together when the batch is answered.
 */
#include "game/audio/audio_manager_object.h"

#include <memory>

#include "engine/assets/asset_loader.h"
#include "engine/audio/audio_assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "game/audio/audio_manager.h"

namespace kivo {
namespace {

// Both the sources and the clip list count up to this, so raising it to 5 also calls for clips at
// Sounds/bead_4 and Sounds/beadDelete_4.
constexpr int kBeadSources = 4;

// The name serves as the child object's name, the key to its clip and the end of its address:
// photo loads from Sounds/photo. The field is a pointer to member, so one loop can fill all the
// slots' fields.
struct EffectSlot {
    const char* name;
    Ref<AudioSource> AudioManager::*field;
    bool loop;
};

// The ring's swoosh lasts as long as the ring turns; the rest play once (the iron's hiss is
// asked for again while the iron moves).
constexpr EffectSlot kEffectSlots[] = {
    {"pSEnter", &AudioManager::pSEnter, false},
    {"pSExit", &AudioManager::pSExit, false},
    {"islandSelection", &AudioManager::islandSelection, false},
    {"backBtn", &AudioManager::backBtn, false},
    {"deleteBtn", &AudioManager::deleteBtn, false},
    {"deletePearlsBtn", &AudioManager::deletePearlsBtn, false},
    {"selectColorBtn", &AudioManager::selectColorBtn, false},
    {"selectPegboard", &AudioManager::selectPegboard, false},
    {"photo", &AudioManager::photo, false},
    {"swipeBoards", &AudioManager::swipeBoards, true},
    {"genericBtn", &AudioManager::genericBtn, false},
    {"fanfare", &AudioManager::fanfare, false},
    {"fanfareLong", &AudioManager::fanfareLong, false},
    {"paper", &AudioManager::paper, false},
    {"ironing", &AudioManager::ironing, false},
    {"puffCloud", &AudioManager::puffCloud, false},
    {"dropBoard", &AudioManager::dropBoard, false},
    {"particlesToPadlock", &AudioManager::particlesToPadlock, false},
    {"unlockPattern", &AudioManager::unlockPattern, false},
};

// Both the creation of bead sources and EffectSounds take names from here; if the two differed,
// the sources would get no clips. Prefix bead and index 2 give bead_2.
std::string BeadSourceName(const char* prefix, int index) {
    std::string name(prefix);
    name += '_';
    name += std::to_string(index);
    return name;
}

std::string EffectAddress(const std::string& sourceName) { return "Sounds/" + sourceName; }

AudioSource* AddSource(Scene& scene, const std::string& name, Transform& parent, bool loop) {
    auto* source = scene.CreateGameObject(name, &parent)->AddComponent<AudioSource>();
    source->SetLoop(loop);
    return source;
}

Transform& AddBeadSources(Scene& scene, const char* parentName, const char* prefix, Transform& root) {
    Transform& parent = scene.CreateGameObject(parentName, &root)->transform();
    for (int index = 0; index < kBeadSources; ++index) AddSource(scene, BeadSourceName(prefix, index), parent, false);
    return parent;
}

// One request for every effect clip; each source gets its clip by its object's name.
void LoadEffectClips(World& world, GameObject& root) {
    AssetLoader& loader = world.Service<AssetLoader>();
    RegisterAudioAssetKinds(loader);
    std::vector<Ref<AudioSource>> sources;
    std::vector<std::string> addresses;
    for (AudioSource* source : root.GetComponentsInChildren<AudioSource>()) {
        for (const EffectSound& sound : EffectSounds()) {
            if (sound.sourceName != source->gameObject().name()) continue;
            // The two lists grow together, so the clip at an index belongs to the source at the
            // same index. A source whose name has no entry is in neither.
            sources.emplace_back(source);
            addresses.push_back(sound.address);
        }
    }
    loader.LoadAll(addresses, nullptr, [sources](const std::vector<LoadedAsset>& clips) {
        for (std::size_t index = 0; index < clips.size(); ++index) {
            std::shared_ptr<const AudioClip> clip = clips[index].As<AudioClip>();
            // A source destroyed during the load reads as null and is skipped, and a clip that
            // failed to load does not keep the others from being set.
            if (clip != nullptr && sources[index]) sources[index]->SetClip(clip);
        }
    });
}

}  // namespace

// Built on the first call and kept, so the reference stays valid: 19 slots and two groups of 4
// bead sounds make 27 entries.
const std::vector<EffectSound>& EffectSounds() {
    static const std::vector<EffectSound> sounds = [] {
        std::vector<EffectSound> list;
        for (const EffectSlot& slot : kEffectSlots) list.push_back({slot.name, EffectAddress(slot.name)});
        for (const char* prefix : {"bead", "beadDelete"}) {
            for (int index = 0; index < kBeadSources; ++index) {
                const std::string name = BeadSourceName(prefix, index);
                list.push_back({name, EffectAddress(name)});
            }
        }
        return list;
    }();
    return sounds;
}

GameObject* CreateAudioManagerObject(Scene& scene) {
    World& world = scene.world();
    // The manager collects its bead sources in Awake, once every child exists.
    world.BeginConstruction();
    GameObject* root = scene.CreateGameObject("AudioManager");
    Transform& rootTransform = root->transform();
    auto* manager = root->AddComponent<AudioManager>();
    for (const EffectSlot& slot : kEffectSlots) manager->*slot.field = AddSource(scene, slot.name, rootTransform, slot.loop);
    manager->beads = &AddBeadSources(scene, "beads", "bead", rootTransform);
    manager->beadsDelete = &AddBeadSources(scene, "beadsDelete", "beadDelete", rootTransform);
    manager->ambienceParent = &scene.CreateGameObject("ambienceParent", &rootTransform)->transform();
    world.EndConstruction();
    // Has to come after the tree is built, because it finds the sources by walking the root's
    // children.
    LoadEffectClips(world, *root);
    return root;
}

}  // namespace kivo
