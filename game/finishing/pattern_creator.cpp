#include "game/finishing/pattern_creator.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/math/rotation.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_texture.h"
#include "game/audio/fx_manager.h"
#include "game/builder/pearl_interaction.h"
#include "game/builder/position_key.h"
#include "game/frame/public_static_vars.h"
#include "game/light/switch_material_on_light_toggle.h"

namespace kivo {
namespace {

std::string KeyOf(const GameObject& peg) {
    const Vec3& p = peg.transform().localPosition();
    return PositionKey(p.x, p.y);
}

// The merge of one named child of every peg, placed in the frame of the object that shows it
// (at the world origin, as the scene has it, that is the children's local-to-world transform).
std::shared_ptr<Mesh> CombineChildren(const std::vector<Ref<GameObject>>& pegs, const char* childName,
                                      const Transform& target) {
    const Mat4 worldToTarget = target.worldToLocalMatrix();
    std::vector<CombineInstance> parts;
    parts.reserve(pegs.size());
    for (const Ref<GameObject>& peg : pegs) {
        if (!peg) continue;
        const Transform* child = peg->transform().Find(childName);
        const MeshFilter* filter = child != nullptr ? child->gameObject().GetComponent<MeshFilter>() : nullptr;
        if (filter == nullptr || filter->sharedMesh() == nullptr) continue;
        parts.push_back({filter->sharedMesh(), worldToTarget * child->localToWorldMatrix()});
    }
    auto mesh = std::make_shared<Mesh>(childName);
    mesh->CombineMeshes(parts);
    return mesh;
}

void GiveMesh(GameObject& object, std::shared_ptr<Mesh> mesh) {
    MeshFilter* filter = object.GetComponent<MeshFilter>();
    if (filter == nullptr) filter = object.AddComponent<MeshFilter>();
    filter->SetMesh(std::move(mesh));
}

// The colour of vertex 0; a mesh without colours matches no pattern colour.
std::optional<Color32> BeadColour(const Ref<MeshFilter>& filter) {
    if (!filter || filter->sharedMesh() == nullptr) return std::nullopt;
    const std::vector<Color32>& colours = filter->sharedMesh()->colors32();
    if (colours.empty()) return std::nullopt;
    return colours.front();
}

// A bead at board (x, y) is shown at world (−x, −y), the marker just in front of the board.
Vec3 MarkerAt(float x, float y) { return Vec3(-x, -y, -0.04f); }

}  // namespace

void PatternCreator::ApplyPattern(bool grayscale) {
    if (grayscale) {
        grayscaleDict = ManageColours::Instance()->grayscaleDict;
    } else {
        for (const Ref<GameObject>& peg : pegObjs) {
            if (!peg) continue;
            const Color32* color = patternDict.Find(KeyOf(*peg));
            if (color == nullptr) continue;
            if (MeshFilter* first = peg->GetComponentInChildren<MeshFilter>(true)) first->mesh()->SetColor(*color);
        }
    }
    CreateOutline();
}

void PatternCreator::CreateOutline() {
    Scene& scene = *gameObject().scene();
    GameObject* blobs = scene.CreateGameObject("TEMP outline");
    std::unordered_set<std::string> pegKeys;
    pegKeys.reserve(pegObjs.size());
    for (const Ref<GameObject>& peg : pegObjs) {
        if (!peg) continue;
        std::string key = KeyOf(*peg);
        if (patternDict.ContainsKey(key)) {
            GameObject* blob = Instantiate(outlinePrefab, peg->transform().position(), Euler(90.0f, 0.0f, 0.0f));
            if (blob != nullptr) blob->transform().SetParent(&blobs->transform(), true);
        }
        pegKeys.insert(std::move(key));
    }
    // A bead off the board tints nothing and adds no blob; validation still asks for it, so the
    // pattern cannot be finished: say so once, naming the pattern and the first such key.
    int offBoard = 0;
    const std::string* firstOffBoard = nullptr;
    for (const auto& [key, color] : patternDict) {
        if (pegKeys.contains(key)) continue;
        if (offBoard++ == 0) firstOffBoard = &key;
    }
    if (offBoard > 0) {
        Log::Warning("Pattern \"" + PublicStaticVars::patternFile + "\": " + std::to_string(offBoard) +
                     " of its beads lie on no peg of the board, the first at \"" + *firstOffBoard + "\"");
    }

    outlineCam->gameObject().SetActive(true);
    auto texture = std::make_shared<RenderTexture>(kOutlineTextureSize, kOutlineTextureSize, kOutlineDepthBits,
                                                   kOutlineAntiAliasing);
    texture->name = "Outline";
    outlineCam->targetTexture = texture;
    outlineCam->Render();
    outlineCam->gameObject().SetActive(false);
    outlineMat->SetMainTexture(texture);
    DestroyImmediate(blobs);
    CombinePegs();
}

void PatternCreator::CombinePegs() {
    // The merged pegs switch between the looks the pegs had.
    const auto firstPeg = std::find_if(pegObjs.begin(), pegObjs.end(), [](const Ref<GameObject>& peg) { return bool(peg); });
    const SwitchMaterialOnLightToggle* pegLook =
        firstPeg != pegObjs.end() ? (*firstPeg)->GetComponentInChildren<SwitchMaterialOnLightToggle>(true) : nullptr;
    if (pegLook != nullptr) {
        auto* look = combinedPegs->AddComponent<SwitchMaterialOnLightToggle>();
        look->lightMaterial = pegLook->lightMaterial;
        look->darkMaterial = pegLook->darkMaterial;
    }
    GiveMesh(*combinedPegs, CombineChildren(pegObjs, "Stud", combinedPegs->transform()));
    GiveMesh(*combinedShadow, CombineChildren(pegObjs, "QuadShadow", combinedShadow->transform()));
    for (const Ref<GameObject>& peg : pegObjs) {
        if (peg) Destroy(peg.Get());
    }
    combinedPegs->SetActive(true);
}

bool PatternCreator::ValidateResult(const std::vector<Ref<MeshFilter>>& usedPearls) {
    bool matches = true;
    const PearlInteraction* pearls = PearlInteraction::Instance();
    const std::vector<Ref<GameObject>> beads =
        pearls != nullptr ? pearls->GetPearlObjects() : std::vector<Ref<GameObject>>{};
    validationErrorLocations.clear();
    std::unordered_set<std::string> beadKeys;
    beadKeys.reserve(beads.size());
    for (std::size_t i = 0; i < beads.size(); ++i) {
        if (!beads[i]) continue;
        const Vec3 p = beads[i]->transform().localPosition();
        std::string key = PositionKey(p.x, p.y);
        const Color32* wanted = patternDict.Find(key);
        beadKeys.insert(std::move(key));
        const std::optional<Color32> colour = i < usedPearls.size() ? BeadColour(usedPearls[i]) : std::nullopt;
        if (wanted != nullptr && colour == *wanted) continue;
        matches = false;
        MarkError(p, MarkerAt(p.x, p.y));
    }
    for (const auto& [key, colour] : patternDict) {
        if (beadKeys.contains(key)) continue;
        matches = false;
        const std::optional<Vec2> position = ParsePositionKey(key);
        // No place to mark: the bead is missing all the same, so the board cannot match.
        if (!position) {
            Log::Warning("Pattern \"" + PublicStaticVars::patternFile + "\": the bead key \"" + key +
                         "\" is not a position");
            continue;
        }
        const Vec3 marker = MarkerAt(position->x, position->y);
        MarkError(marker, marker);
    }
    return matches;
}

void PatternCreator::MarkError(const Vec3& location, const Vec3& marker) {
    if (std::find(validationErrorLocations.begin(), validationErrorLocations.end(), location) !=
        validationErrorLocations.end()) {
        return;
    }
    validationErrorLocations.push_back(location);
    if (FXManager* effects = FXManager::Instance()) effects->PlaceValidationError(marker);
}

}  // namespace kivo
