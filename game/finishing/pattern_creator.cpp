#include "game/finishing/pattern_creator.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/device/busy_indicator.h"
#include "engine/io/date_format.h"
#include "engine/io/date_time.h"
#include "engine/io/files.h"
#include "engine/io/paths.h"
#include "engine/io/png.h"
#include "engine/math/rotation.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen_capture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "game/audio/fx_manager.h"
#include "game/builder/invariant_number.h"
#include "game/builder/pattern_config.h"
#include "game/builder/pearl_interaction.h"
#include "game/builder/pearl_templates.h"
#include "game/builder/position_key.h"
#include "game/builder/text_split.h"
#include "game/creator/send_mail.h"
#include "game/frame/public_static_vars.h"
#include "game/light/light_control.h"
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

// A bead's place on the outline in the bead's colour, ringed a shade darker, so that a child
// sees at once which colour goes where, light colours on the white halo included.
void TintPlace(GameObject& blob, Color32 colour) {
    const auto tint = [&blob](const char* part, Color32 c) {
        Transform* child = blob.transform().Find(part);
        MeshFilter* filter = child != nullptr ? child->gameObject().GetComponent<MeshFilter>() : nullptr;
        if (filter != nullptr && filter->sharedMesh() != nullptr) filter->mesh()->SetColor(c);
    };
    const auto shade = [](std::uint8_t channel) { return static_cast<std::uint8_t>(channel * 3 / 5); };
    tint("Spot", Color32{colour.r, colour.g, colour.b, 255});
    tint("SpotRim", Color32{shade(colour.r), shade(colour.g), shade(colour.b), 255});
}

// A bead at board (x, y) is shown at world (−x, −y), the marker just in front of the board.
Vec3 MarkerAt(float x, float y) { return Vec3(-x, -y, -0.04f); }

std::string Replaced(std::string text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

// The beads' working orientation under the board root, and the one the images show them in.
constexpr Vec3 kWorkingBeadTurn{0.0f, 0.0f, 180.0f};
constexpr Vec3 kExportBeadTurn{0.0f, 180.0f, 180.0f};

void ToggleLight() {
    if (LightControl* light = LightControl::Instance()) light->ToggleLight(false);
}

bool IsLightOn() {
    const LightControl* light = LightControl::Instance();
    return light == nullptr || light->IsLightOn();
}

}  // namespace

void PatternCreator::Awake() {
    sendMail = gameObject().GetComponent<SendMail>();
    patternSavePath = PersistentDataPath();
    dirInfo = patternSavePath + patternsFolder;
    // Only where the creator mode is offered: a child's data folder gets no empty export folder.
    if (!sendMail || !sendMail->enablePatternSave) return;
    if (const Status made = CreateDirectory(dirInfo); !made.Ok()) Log::Error("ERROR: " + made.error);
}

void PatternCreator::OnDestroy() {
    // Left in the middle of an export: the busy indicator is the whole game's, not the scene's.
    if (exporting_) BusyIndicator::Stop();
    Singleton<PatternCreator>::OnDestroy();
}

void PatternCreator::CreatePattern() {
    if (exporting_) return;
    patternDict = {};
    usedColors.clear();
    PearlInteraction* pearls = PearlInteraction::Instance();
    if (pearls == nullptr || pearls->GetCurPearls() <= 0) return;
    pearlObjs = pearls->GetPearlObjects();
    pearlFilters = pearls->GetPearlMeshFilters(true);
    for (std::size_t i = 0; i < pearlObjs.size() && i < pearlFilters.size(); ++i) {
        if (!pearlObjs[i] || !pearlFilters[i]) continue;
        const Color32 colour = PearlBodyColour(*pearlFilters[i]);
        const Vec3& p = pearlObjs[i]->transform().localPosition();
        patternDict.Add(PositionKey(p.x, p.y), colour);
        if (std::find(usedColors.begin(), usedColors.end(), colour) == usedColors.end()) usedColors.push_back(colour);
    }

    exporting_ = true;
    if (Camera* camera = Camera::main()) {
        oldCamPos = camera->transform().localPosition();
        camera->transform().SetLocalPosition({-oldCamPos.x, oldCamPos.y, oldCamPos.z});
    }
    if (pearlsParent) pearlsParent->SetLocalEulerAngles(kExportBeadTurn);
    SetActiveIfAlive(pegBoard, false);
    if (backgroundCamera) backgroundCamera->gameObject().SetActive(false);
    StartCoroutine(ScreenshotRoutine());
}

Routine PatternCreator::ScreenshotRoutine() {
    co_await EndOfFrame();

    // One moment names all three files, the first second from now at which none of them is taken:
    // a second export within the same second keeps the first one's files.
    const auto namesAt = [this](const DateTime& moment) {
        return std::array<std::string, 3>{GetFileNameForPatternComponent("", configExtension, moment),
                                          GetFileNameForPatternComponent("", imgExtension, moment),
                                          GetFileNameForPatternComponent("dark", imgExtension, moment)};
    };
    const auto taken = [&namesAt](const DateTime& moment) {
        const std::array<std::string, 3> names = namesAt(moment);
        return std::any_of(names.begin(), names.end(), [](const std::string& name) { return FileExists(name); });
    };
    const auto [configuration, lightImage, darkImage] = namesAt(FirstFreeSecond(Now(), taken));
    if (canvas) canvas->gameObject().SetActive(false);
    LockInput(true);
    if (!IsLightOn()) ToggleLight();
    Camera* camera = Camera::main();
    if (camera != nullptr) {
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color{0.0f, 0.0f, 0.0f, 0.0f};
    }
    co_await NextFrame();

    co_await TakeAndSaveScreenShot(lightImage);
    ToggleLight();
    co_await NextFrame();
    co_await TakeAndSaveScreenShot(darkImage);

    if (canvas) canvas->gameObject().SetActive(true);
    ToggleLight();
    // Not at the hiding of the canvas: the engine draws its busy indicator, so it would show in
    // the images.
    BusyIndicator::Start();
    co_await NextFrame();
    co_await SavePatternConfiguration(configuration);

    if (sendMail) co_await sendMail->ReturnToTandry(configuration, lightImage, darkImage);
    BusyIndicator::Stop();
    camera = Camera::main();
    if (camera != nullptr) camera->clearFlags = CameraClearFlags::Depth;
    ReturnToWorkingCondition();
}

std::string PatternCreator::GetFileNameForPatternComponent(const std::string& infix, const std::string& extension,
                                                           const DateTime& moment) const {
    const std::string board(TrimWhiteSpace(RemoveAll(ExportedPegBoard(), ".svg")));
    return patternSavePath + patternsFolder + board + infix + Replaced(ShortDateString(moment), '/', '_') + "_" +
           Replaced(LongTimeString(moment), ':', '_') + extension;
}

Routine PatternCreator::TakeAndSaveScreenShot(std::string fullPathWithFileName) {
    co_await EndOfFrame();
    const std::shared_ptr<Texture> screen = ScreenCapture::CaptureScreenshotAsTexture();
    Status written = WritePngFile(fullPathWithFileName, screen->width(), screen->height(), screen->pixels());
    co_await AwaitWritten(std::move(fullPathWithFileName), std::move(written));
}

Routine PatternCreator::SavePatternConfiguration(std::string fullPathWithFileName) {
    std::vector<PatternBead> beads;
    beads.reserve(patternDict.Count());
    for (const auto& [key, colour] : patternDict) beads.push_back({key, colour});
    Status written = WriteFileDurably(fullPathWithFileName, WritePatternConfig(ExportedPegBoard(), usedColors, beads));
    co_await AwaitWritten(std::move(fullPathWithFileName), std::move(written));
}

// Waiting for a file whose write failed would hold the export for ever: the failure is logged,
// and the mail step then fails on the missing attachment and shows the error dialog.
Routine PatternCreator::AwaitWritten(std::string path, Status written) {
    if (!written.Ok()) {
        Log::Error("ERROR: " + written.error);
        co_return;
    }
    Until exists([path] { return FileExists(path); });
    co_await exists;
}

// The shared context names no board while a pattern is open (navigation clears pegBoardName): the
// export of a pattern's board, a designer's edit of it, names the pattern's board instead, or its
// text would not load.
const std::string& PatternCreator::ExportedPegBoard() const {
    return PublicStaticVars::patternFile.empty() ? PublicStaticVars::pegBoardName : patternPegBoard;
}

void PatternCreator::ReturnToWorkingCondition() {
    SetActiveIfAlive(pegBoard, true);
    if (backgroundCamera) backgroundCamera->gameObject().SetActive(true);
    if (PearlInteraction* pearls = PearlInteraction::Instance()) pearlFilters = pearls->GetPearlMeshFilters(false);
    if (pearlsParent) pearlsParent->SetLocalEulerAngles(kWorkingBeadTurn);
    if (Camera* camera = Camera::main()) camera->transform().SetLocalPosition(oldCamPos);
    LockInput(false);
    exporting_ = false;
}

void PatternCreator::LockInput(bool locked) {
    PearlInteraction* pearls = PearlInteraction::Instance();
    if (pearls != nullptr && locked != holdsInput_) {
        if (locked) {
            pearls->inputGate.Take(InputOffReason::patternExport);
        } else {
            pearls->inputGate.GiveBack(InputOffReason::patternExport);
        }
        holdsInput_ = locked;
    }
    if (!canvas) return;
    CanvasGroup* group = canvas->gameObject().GetComponent<CanvasGroup>();
    if (group == nullptr) group = canvas->gameObject().AddComponent<CanvasGroup>();
    group->interactable = !locked;
}

void PatternCreator::ApplyPattern(bool grayscale) {
    tintsPlaces_ = !grayscale;
    if (grayscale) {
        if (const ManageColours* palette = ManageColours::Instance()) grayscaleDict = palette->grayscaleDict;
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
            if (blob != nullptr) {
                blob->transform().SetParent(&blobs->transform(), true);
                if (tintsPlaces_) TintPlace(*blob, *patternDict.Find(key));
            }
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
        const MeshFilter* body = i < usedPearls.size() ? usedPearls[i].Get() : nullptr;
        if (wanted != nullptr && body != nullptr && PearlBodyColour(*body) == *wanted) continue;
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
