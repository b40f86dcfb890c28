/*
 * Loads a board through a chain of asynchronous reads that meet in one waiting routine. Awake
 * either starts the peg layout and the back plate directly, or reads the pattern text, whose
 * callback then starts both. The layout ends by setting pegsReady and the plate by setting
 * backPlateReady, in either order. DoEntryAnimation waits for both flags or for a failure before
 * it touches the plate. Load failures go through FailLoading, which leaves the builder only once.
 */
#include "game/board_loading/process_svg.h"

#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "engine/store/preferences.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "game/audio/audio_manager.h"
#include "game/audio/fx_manager.h"
#include "game/builder/cam_control.h"
#include "game/builder/manage_colours.h"
#include "game/builder/navigation_control.h"
#include "game/builder/pattern_config.h"
#include "game/builder/pearl_interaction.h"
#include "game/builder/text_split.h"
#include "game/finishing/iron_combine.h"
#include "game/finishing/pattern_creator.h"
#include "game/frame/public_static_vars.h"
#include "game/scene_flow/loading_screen.h"
#include "game/scene_flow/ui_navigation.h"

namespace kivo {
namespace {

// Names from pattern texts and island assets become paths: a name that could reach another folder
// is refused before anything is read.
std::string NotAPlainFileName(std::string_view what, const std::string& name) {
    std::string message(what);
    message += " \"";
    message += name;
    message += "\" is not a plain file name (a path separator or \"..\"); it is not read";
    return message;
}

// The plate shares the layout's name without its ending: "round.svg" is read from "SVG/round.svg"
// and its plate from "Pegboards/round".
std::string PlateName(const std::string& svgName) { return RemoveAll(svgName, ".svg"); }

// A recent-board snapshot of this board is restored in place, without the drop.
bool HasSnapshot() {
    const Preferences& store = Preferences::Instance();
    // Gray and coloured play of one pattern have separate keys: "a.txt" is looked up as
    // "Pattern_a.txt", or as "Pattern_a.txt_gray" in gray.
    const std::string pattern = "Pattern_" + PublicStaticVars::patternFile +
                                (PublicStaticVars::doGrayScalePattern ? "_gray" : "");
    return store.HasKey("Pegboard_" + PublicStaticVars::pegBoardName) || store.HasKey(pattern);
}

}  // namespace

void ProcessSVG::Awake() {
    // Raised before anything can fail, because FailLoading and the entry routine lower it again;
    // raising it later could undo that.
    PublicStaticVars::isProcessingPegs = true;
    ironCombine = gameObject().GetComponent<IronCombine>();
    // TakeSceneParts has already reported the failure, and the entry routine must not start, as it
    // uses navigation_ at once.
    if (!TakeSceneParts()) return;
    // The renderer applies the ambient light every frame, so there is no lighting to refresh.
    if (PublicStaticVars::patternFile.empty()) {
        if (!IsPlainFileName(PublicStaticVars::pegBoardName)) {
            FailLoading(NotAPlainFileName("the pegboard", PublicStaticVars::pegBoardName));
        } else {
            InitSVG(PublicStaticVars::pegBoardName);
            LoadBackPlate(PlateName(PublicStaticVars::pegBoardName));
        }
    } else if (!IsPlainFileName(PublicStaticVars::patternFile)) {
        FailLoading(NotAPlainFileName("the pattern", kPatternFolder + PublicStaticVars::patternFile));
    } else {
        // Emptied first, so that ReceivedPattern adds its beads to a clean dictionary and not to
        // those of an earlier pattern.
        preview_->patternDict = {};
        // The load may finish after this component is gone, so the callback holds a Ref and tests
        // it rather than using this.
        Ref<ProcessSVG> self(this);
        World::Current().Service<AssetLoader>().LoadText(
            kPatternFolder + PublicStaticVars::patternFile, [self](const AssetResult<TextAsset>& handle) {
                if (self) self->ReceivedPattern(handle);
            });
    }
    // Also started when a name was refused above: loadFailed_ is set by then, so the routine stops
    // at its wait.
    StartCoroutine(DoEntryAnimation());
}

void ProcessSVG::OnDestroy() {
    if (!(pegsReady && backPlateReady)) PublicStaticVars::isProcessingPegs = false;
}

void ProcessSVG::ReceivedPattern(const AssetResult<TextAsset>& handle) {
    if (!handle.Ok() || handle.asset == nullptr) {
        FailLoading("the pattern \"" + handle.address + "\" could not be loaded: " + handle.error);
        return;
    }
    // The whole text is checked before any of it is stored, so a rejected pattern leaves the
    // preview and the sections untouched.
    const Result<PatternConfig> config = ReadPatternConfig(handle.address, handle.asset->text);
    if (!config.Ok()) {
        FailLoading(config.error);
        return;
    }
    patternConfigContents.clear();
    // Keeps at most the first three pieces: "a@b@c@d" leaves a, b and c. Their order matters, as
    // SetupXML takes the used colours from index 1.
    for (std::string_view section : Split(handle.asset->text, '@')) {
        if (patternConfigContents.size() == 3) break;
        patternConfigContents.emplace_back(section);
    }
    OrderedStringMap<Color32>& pattern = preview_->patternDict;
    for (const PatternBead& bead : config.value.beads) pattern.Add(bead.key, bead.color);
    preview_->patternPegBoard = config.value.pegBoardFile;
    // Started only now that the beads and sections are in place, because SetupXML, at the end of
    // this read, hands them to the palette and the preview.
    InitSVG(config.value.pegBoardFile);
    LoadBackPlate(PlateName(config.value.pegBoardFile));
}

void ProcessSVG::InitSVG(const std::string& dataFileName) {
    dataPath = kSvgFolder + dataFileName;
    StartCoroutine(AndroidXML());
}

Routine ProcessSVG::AndroidXML() {
    www = World::Current().Service<StreamingAssetReader>().Read(dataPath);
    // The condition shares ownership of the read it polls, so that read stays alive even if
    // InitSVG starts another one and www is replaced during the wait.
    const std::shared_ptr<const FileRead> read = www;
    auto isDone = [read] { return read->isDone; };
    Until arrived(isDone);
    co_await arrived;
    SetupXML();
}

void ProcessSVG::SetupXML() {
    if (!www->Ok()) {
        FailLoading("the peg layout \"" + dataPath + "\" could not be read: " + www->error);
        return;
    }
    // Not XML, or no peg in it: a board without pegs cannot be merged nor played.
    Result<PegLayout> layout = ReadPegLayout(dataPath, www->text(), scaleFactor);
    if (!layout.Ok()) {
        FailLoading(layout.error);
        return;
    }
    xmlDoc = std::move(layout.value);
    xmlReady = true;
    PrepareValidationErrors(static_cast<std::int32_t>(xmlDoc->pegs.size()));
    // The pegs come before the palette and preview calls below, since CreatePeg fills the
    // pegPoints and pegObjs that bead placement and the preview hold.
    for (const Vec2& peg : xmlDoc->pegs) CreatePeg(peg);

    if (PublicStaticVars::patternFile.empty()) {
        palette_->ArrangeColours();
        preview_->CombinePegs();
    } else {
        palette_->SetUsedColors(patternConfigContents[1]);
        preview_->ApplyPattern(PublicStaticVars::doGrayScalePattern);
    }
    beads_->Ready();
    // Set last: with the plate also there, it lets DoEntryAnimation go on to use the preview's
    // combined pegs and outline.
    pegsReady = true;
}

// Peg and touch target get the same local position under pegBoard, so layout coordinates can be
// turned into world space through that parent. pegObjs follows the order of the layout's pegs,
// whereas pegPoints is keyed by position, so two pegs at one position would share an entry.
void ProcessSVG::CreatePeg(Vec2 position) {
    const Vec3 local(position.x, position.y, 0.0f);
    GameObject* peg = Instantiate(pegPrefab, Vec3(0.0f), kIdentityRotation, pegBoard.Get());
    peg->transform().SetLocalPosition(local);
    GameObject* target = Instantiate(pegColliderPrefab, Vec3(0.0f), kIdentityRotation, pegBoard.Get());
    target->transform().SetLocalPosition(local);
    beads_->pegPoints[position] = false;
    preview_->pegObjs.emplace_back(peg);
}

void ProcessSVG::PrepareValidationErrors(std::int32_t count) {
    // Only a pattern gets markers, and SetupXML asks for as many as there are pegs.
    if (PublicStaticVars::patternFile.empty()) return;
    if (FXManager* effects = FXManager::Instance()) effects->PrepareValidationError(count);
}

void ProcessSVG::LoadBackPlate(const std::string& plateName) {
    InstantiateOptions options;
    options.owner = this;
    Ref<ProcessSVG> self(this);
    World::Current().Service<AssetLoader>().InstantiateAsync(kBackPlateFolder + plateName, options,
                                                            [self](const InstanceResult& handle) {
                                                                if (self) self->ReceivedBackplate(handle);
                                                            });
}

void ProcessSVG::ReceivedBackplate(const InstanceResult& handle) {
    if (!handle.Ok()) {
        FailLoading("the back plate \"" + handle.address + "\" could not be loaded: " + handle.error);
        return;
    }
    const CamControl* placement = handle.instance->GetComponent<CamControl>();
    // The instance already exists here, so one without a placement is destroyed before the failure
    // is reported.
    if (placement == nullptr) {
        Destroy(handle.instance);
        FailLoading("\"" + handle.address + "\" is not a back plate: it has no camera placement");
        return;
    }
    backPlate = handle.instance;
    Transform& plate = backPlate->transform();
    // Position and rotation are written before SetParent, so they are not taken relative to
    // pegBoard; the other order would place the plate differently whenever pegBoard is moved or
    // turned.
    plate.SetLocalPosition(placement->GetPlatePos());
    beads_->plateOffset = placement->GetPlatePos();
    plate.SetLocalRotation(Euler(placement->GetPlateRot()));
    plate.SetParent(pegBoard.Get(), true);
    ironCombine->boardObj = backPlate;
    Camera::main()->transform().SetLocalPosition(placement->GetCamPos());
    backPlateReady = true;
}

Routine ProcessSVG::DoEntryAnimation() {
    navigation_->InitZoom(Camera::main()->transform().localPosition());
    // A failure ends the wait too; otherwise the routine would keep waiting for a flag that is
    // never set.
    auto loading = [this] { return !(pegsReady && backPlateReady) && !loadFailed_; };
    While built(loading);
    co_await built;
    if (loadFailed_) co_return;

    PublicStaticVars::isProcessingPegs = false;
    PatternCreator* preview = preview_.Get();
    Transform& plate = backPlate->transform();
    // The combined pegs and the outline become children of the plate, so the drop below carries
    // them along with it.
    preview->combinedPegs->transform().SetParent(&plate, true);
    preview->outline->transform().SetParent(&plate, true);
    ironCombine->outlineObj = preview->outline;
    if (HasSnapshot()) {
        beads_->EnableInput();
        co_return;
    }
    // The resting pose is saved before the plate is lifted and tilted, because both tweens need it
    // as their goal.
    const Quat rotation = plate.localRotation();
    const Vec3 position = plate.localPosition();
    plate.SetLocalEulerAngles(EulerAngles(rotation) + Vec3(35.0f, 50.0f, 10.0f));
    plate.SetLocalPosition({1.7f, 3.0f, -0.3f});
    if (AudioManager* audio = AudioManager::Instance()) audio->SFXdropBoard(2.0f);
    // The move runs from 1.5 to 2.3 seconds and the turn from 1.8 to 2.8, so the turn ends last
    // and is the one that switches input on. A change to either timing must keep that order, or
    // beads could be placed on a moving board.
    Tweens().LocalMove(plate, position, 0.8f).SetDelay(1.5f).SetEase(Ease::OutSine);
    Tweens().LocalRotate(plate, rotation, 1.0f).SetDelay(1.8f).SetEase(Ease::OutBounce).OnComplete([beads = beads_] {
        if (beads) beads->EnableInput();
    });
}

// The parts of the builder scene the board is handed to. A scene without one of them cannot take
// a board: each missing part is logged by its lookup, and the builder is left.
bool ProcessSVG::TakeSceneParts() {
    beads_ = PearlInteraction::Instance();
    preview_ = PatternCreator::Instance();
    palette_ = ManageColours::Instance();
    navigation_ = NavigationControl::Instance();
    if (beads_ && preview_ && palette_ && navigation_) return true;
    FailLoading("the scene lacks bead input, the pattern preview, the palette or navigation mode");
    return false;
}

// A pattern text, peg layout or back plate that cannot be had leaves no board to play on:
// the loading screen is let go, and once it has gone the builder is left for where the child
// came from (the pattern's island, or the menu), never stranding the child on the overlay.
void ProcessSVG::FailLoading(const std::string& error) {
    Log::Error("The builder cannot build its board: " + error);
    if (loadFailed_) return;  // the peg layout and the back plate may both fail: leave once
    loadFailed_ = true;
    // Lowered before LeaveBuilder starts, as that routine waits for the loading screen to go and
    // the loading screen waits for the board.
    PublicStaticVars::isProcessingPegs = false;
    StartCoroutine(LeaveBuilder());
}

Routine ProcessSVG::LeaveBuilder() {
    While overlay(LoadingScreen::IsUp);
    co_await overlay;
    UINavigation* navigation = UINavigation::Instance();
    if (navigation == nullptr) co_return;
    // A free board takes the second branch whatever the island is; only a pattern without an
    // island takes the first.
    if (!PublicStaticVars::patternFile.empty() && PublicStaticVars::island.empty()) {
        navigation->GoToMainMenuAndPlayMenuMusic();  // a pattern opened from no island
    } else {
        navigation->GoToScene("MainMenu");  // from a pattern this goes to its island
    }
}

}  // namespace kivo
