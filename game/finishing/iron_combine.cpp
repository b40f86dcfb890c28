#include "game/finishing/iron_combine.h"

#include <memory>
#include <string_view>

#include "engine/math/rotation.h"
#include "engine/render/material.h"
#include "game/builder/pearl_interaction.h"
#include "game/finishing/pattern_creator.h"
#include "game/finishing/piece_file.h"
#include "game/frame/public_static_vars.h"
#include "game/light/pearl_light_behaviour.h"

namespace kivo {
namespace {

// The one pattern whose grayscale board from an island lies turned over.
constexpr std::string_view kTurnedGrayscalePattern = "delfin_09_16_2015_13_08_28";

Color32 BodyColour(const GameObject& bead) {
    const Transform& root = bead.transform();
    const MeshFilter* body = root.childCount() > 0 ? root.GetChild(0)->gameObject().GetComponent<MeshFilter>() : nullptr;
    if (body == nullptr || body->sharedMesh() == nullptr || body->sharedMesh()->colors32().empty()) return {};
    return body->sharedMesh()->colors32().front();
}

void ReparentAll(const std::vector<Ref<GameObject>>& beads, Transform* parent) {
    for (const Ref<GameObject>& bead : beads) {
        if (bead) bead->transform().SetParent(parent, true);
    }
}

}  // namespace

bool IronCombine::Validation() {
    if (PublicStaticVars::patternFile.empty() || PublicStaticVars::doGrayScalePattern) return true;
    PatternCreator* pattern = PatternCreator::Instance();
    // Without the pattern there is nothing the board could match.
    patternValidation = pattern != nullptr && pattern->ValidateResult(pearlMeshFilters);
    return patternValidation;
}

bool IronCombine::HaveFlurouscentBeadsOnPegBoard() const {
    const PearlInteraction* pearls = PearlInteraction::Instance();
    if (pearls == nullptr) return false;
    for (const Ref<GameObject>& bead : pearls->GetPearlObjects()) {
        const PearlLightBehaviour* light = bead ? bead->GetComponentInChildren<PearlLightBehaviour>(true) : nullptr;
        if (light != nullptr && light->IsFluorescent()) return true;
    }
    return false;
}

bool IronCombine::SimpleSerialization() {
    simpleData = SimpleData{};
    PearlInteraction* pearls = PearlInteraction::Instance();
    const std::vector<Ref<GameObject>> beads = pearls != nullptr ? pearls->GetPearlObjects() : std::vector<Ref<GameObject>>{};
    Transform* plate = boardObj ? &boardObj->transform() : nullptr;
    Transform* beadParent = pearls != nullptr ? pearls->pearlParent.Get() : nullptr;

    const float zAngle = plate != nullptr ? WrapDegrees(plate->localEulerAngles().z) : 0.0f;
    const bool flat = zAngle < 1.0f;
    ironRotation = plate != nullptr && beadParent != nullptr &&
                   (flat || (PublicStaticVars::patternFile == kTurnedGrayscalePattern &&
                             PublicStaticVars::grayScalePatternFromIsland != nullptr));
    Quat remembered = kIdentityRotation;
    if (ironRotation) {
        // The beads turn with the plate; their positions under the bead parent are then the
        // turned board's.
        ReparentAll(beads, plate);
        remembered = plate->localRotation();
        plate->SetLocalRotation(flat ? Euler(0.0f, 180.0f, 90.0f) : Euler(180.0f, 0.0f, 180.0f));
        ReparentAll(beads, beadParent);
    }

    for (const Ref<GameObject>& bead : beads) {
        if (!bead) continue;
        simpleData.pos.emplace_back().Fill(bead->transform().localPosition());
        simpleData.colors.emplace_back().Fill(BodyColour(*bead));
    }
    if (HaveFlurouscentBeadsOnPegBoard()) {
        FluorescentCombinedData combined;
        for (const Ref<GameObject>& bead : beads) {
            if (!bead) continue;
            const PearlLightBehaviour* light = bead->GetComponentInChildren<PearlLightBehaviour>(true);
            bool highQuality = false;
            const std::shared_ptr<Material> dark = light != nullptr ? light->GetDarkMaterial(highQuality) : nullptr;
            SerializableVector3Color32 entry;
            entry.serializableVector3.Fill(bead->transform().localPosition());
            entry.serializableColor32.Fill(BodyColour(*bead));
            combined.Append(dark != nullptr ? dark->name : std::string(), entry);
        }
        simpleData.fluroscentCombinedData = std::move(combined);
    }

    if (ironRotation) {
        ReparentAll(beads, plate);
        plate->SetLocalRotation(flat ? Euler(0.0f, 180.0f, 0.0f) : remembered);
    }
    if (pearls != nullptr) {
        simpleData.offsetX = pearls->plateOffset.x;
        simpleData.offsetY = pearls->plateOffset.y;
    }

    if (pearlSavePath.empty()) {
        pearlSavePath = PearlSavePath();
        OpenPieceFolder(pearlSavePath);
    }
    fileName = WritePieceFile(pearlSavePath, simpleData);
    return !fileName.empty();
}

}  // namespace kivo
