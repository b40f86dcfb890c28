/*
 * Keeps one pattern pack of an island: fetches its progress record, draws picture, glow and beads
 * from it, and changes it when a pattern comes back finished. At creation the state is fetched and
 * repaired first, then drawn, then the button is bound, because the drawing code uses the state
 * unchecked. Sprites arrive through routines that wait for the atlas flag in PublicStaticVars, so
 * a colour may be set frames before its picture. The record is shared with the game state, so
 * changes made here need no copying back before GameStateManager::Save.
 */
#include "game/islands/content_container.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/audio/audio_manager.h"
#include "game/frame/public_static_vars.h"
#include "game/islands/content_container_ui_progress.h"
#include "game/islands/island_controller.h"
#include "game/islands/select_pattern_ui_controller.h"
#include "game/islands/sprite_extraction.h"
#include "game/progress/game_state_manager.h"

namespace kivo {
namespace {

constexpr Color kSilhouette{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kOwnColours{1.0f, 1.0f, 1.0f, 1.0f};

// Fills what a stored list has lost (cut short, emptied, null, entries null or without a name)
// from the island's own pack as it starts: the first pattern open, the others locked, none
// completed, so that no pack is left without a pattern to open. Every stored flag that could
// be read stays. Gives the number of patterns filled in.
int FillMissingPatterns(ContentContainerState& stored, const ContentContainerState& island) {
    if (!island.selectablePatternStates) return 0;
    const auto& own = *island.selectablePatternStates;
    auto& patterns = stored.selectablePatternStates ? *stored.selectablePatternStates
                                                    : stored.selectablePatternStates.emplace();
    // The list only grows: stored entries past the island's own stay. With three patterns in the
    // island and one stored, slots 1 and 2 become null and are filled below, giving 2.
    if (patterns.size() < own.size()) patterns.resize(own.size());
    int filled = 0;
    for (std::size_t i = 0; i < own.size(); ++i) {
        if (own[i] == nullptr) continue;
        std::shared_ptr<SelectablePatternState>& pattern = patterns[i];
        if (pattern == nullptr) {
            // A copy, so that the stored record and the authored state do not share an entry. It
            // keeps the authored unlocked flag.
            pattern = std::make_shared<SelectablePatternState>(*own[i]);
            pattern->completed = false;
            ++filled;
        } else if (!pattern->spritePath) {
            pattern->spritePath = own[i]->spritePath;
            pattern->useGreyScaleBuilder = own[i]->useGreyScaleBuilder;
            ++filled;
        }
    }
    return filled;
}

}  // namespace

void ContentContainer::Awake() {
    selectPatternUIController = World::Current().FindObjectOfType<SelectPatternUIController>(true);
    LoadLastStateOrSetInitialState();
    UpdateUIFromCurrentState();
    SetupButtonCallbacks();
}

void ContentContainer::LoadLastStateOrSetInitialState() {
    // An asset without an authored state offers an empty one, so the pack still registers.
    if (state == nullptr) state = std::make_shared<ContentContainerState>();
    // Kept for the comparison below: getting the same pointer back means the authored state itself
    // is in use and has nothing to repair. Another pointer is a stored state, which is checked
    // against this one.
    const std::shared_ptr<ContentContainerState> authored = state;
    state = GameStateManager::GetContentContainerStateForCurrentIsland(gameObject().name(), state);
    if (state == authored) return;
    if (const int filled = FillMissingPatterns(*state, *authored); filled > 0) {
        Log::Error("The stored state of the pack \"" + gameObject().name() + "\" on \"" + PublicStaticVars::island +
                   "\" had lost " + std::to_string(filled) +
                   " of its patterns; they are taken from the island, not completed.");
    }
}

const std::vector<std::shared_ptr<SelectablePatternState>>* ContentContainer::Patterns() const {
    return state != nullptr && state->selectablePatternStates ? &*state->selectablePatternStates : nullptr;
}

// Null means either an index outside the list or an empty slot in it, so callers need one check
// for both.
std::shared_ptr<SelectablePatternState> ContentContainer::PatternAt(std::int32_t index) const {
    const auto* patterns = Patterns();
    if (patterns == nullptr || index < 0 || index >= static_cast<std::int32_t>(patterns->size())) return nullptr;
    return (*patterns)[static_cast<std::size_t>(index)];
}

void ContentContainer::ReportIncompleteState(std::string_view what) {
    if (reportedIncompleteState_) return;
    reportedIncompleteState_ = true;
    Log::Error("The pack \"" + gameObject().name() + "\" on \"" + PublicStaticVars::island + "\" " +
               std::string(what) + "; showing the patterns that have a state.");
}

// An index of -1 stands for no completed pattern and leads to the silhouette without a report.
// Index 5 in a pack of three also gives the silhouette, but is logged.
void ContentContainer::UpdateUIFromCurrentState() {
    const std::shared_ptr<SelectablePatternState> completed = PatternAt(state->lastCompletedIndex);
    if (state->lastCompletedIndex != -1 && completed == nullptr) {
        ReportIncompleteState("has no pattern at its last completed index");
    }
    if (completed != nullptr) {
        ShowCompletedPattern(*completed);
    } else {
        ShowSilhouetteOfFirstPattern();
    }
    if (auto* progress = gameObject().GetComponentInChildren<ContentContainerUIProgress>()) {
        // The beads follow the completed flags, not the last completed index, so replaying an
        // early pattern takes no bead away.
        progress->SetProgress(GetCompletedPatternCount());
    }
}

void ContentContainer::ShowSilhouetteOfFirstPattern() {
    const std::shared_ptr<SelectablePatternState> first = PatternAt(0);
    if (first == nullptr) {
        ReportIncompleteState("has no patterns");
    } else if (img) {
        RunOnIslandController(SetSpriteFromPath(img, first->spritePath.value_or("")));
    }
    // Black is set at once, while the sprite may come frames later; the sprite routine leaves the
    // colour alone, so the picture is dark from the moment it appears.
    if (img) img->color = kSilhouette;
    if (optionalGlowImage) optionalGlowImage->gameObject().SetActive(false);
}

void ContentContainer::ShowCompletedPattern(const SelectablePatternState& completed) {
    const std::string spritePath = completed.spritePath.value_or("");
    if (img) {
        // The routine takes the path by value, because it may still be waiting when the entry
        // behind this reference is gone.
        RunOnIslandController(SetSpriteFromPath(img, spritePath));
        img->color = kOwnColours;
    }
    RunOnIslandController(SetGlowFromPath(this, spritePath));
}

// On the island controller, so that a pack that is hidden or goes away stops nothing else.
void ContentContainer::RunOnIslandController(Routine routine) {
    IslandController* island = IslandController::Find();
    Behaviour* host = island != nullptr ? island->AsBehaviour() : nullptr;
    (host != nullptr ? *host : static_cast<Behaviour&>(*this)).StartCoroutine(std::move(routine));
}

Routine ContentContainer::SetSpriteFromPath(Ref<Image> image, std::string spritePath) {
    while (!PublicStaticVars::patternAtlasReady) co_await NextFrame();
    SpriteExtraction* sprites = SpriteExtraction::Instance();
    if (image && sprites != nullptr) image->SetSprite(sprites->GetSprite(spritePath));
}

Routine ContentContainer::SetGlowFromPath(Ref<ContentContainer> pack, std::string spritePath) {
    while (!PublicStaticVars::patternAtlasReady) co_await NextFrame();
    // The routine runs on another object and can outlive the pack, so after the wait it goes
    // through this reference and not through its own members.
    if (!pack || !pack->optionalGlowImage) co_return;
    SpriteExtraction* sprites = SpriteExtraction::Instance();
    std::shared_ptr<Sprite> glow = sprites != nullptr ? sprites->GetPatternGlowSprite(spritePath) : nullptr;
    Image& glowImage = *pack->optionalGlowImage;
    glowImage.SetSprite(glow);
    // Read after the wait, so it uses the index the pack has by then. An index past glowOpacity,
    // such as 3 with the default three entries, gives 0 in colour and alpha alike.
    const float opacity = pack->GetGlowOpacity(pack->state->lastCompletedIndex);
    glowImage.color = Color{opacity, opacity, opacity, opacity};
    glowImage.SetNativeSize();
    // Without a glow sprite an image would show a plain rectangle: the glow stays hidden then,
    // as it does on the selection screen's buttons.
    glowImage.gameObject().SetActive(glow != nullptr);
}

void ContentContainer::SetupButtonCallbacks() {
    if (!btn) return;
    // Clearing first keeps a second call from binding the same actions twice.
    btn->onClick.RemoveAllListeners();
    btn->onClick.AddListener([] {
        if (IslandController* island = IslandController::Find()) island->SaveScrollAmount();
    });
    // Holds a Ref and not a bare this, so a tap after the pack is gone does nothing.
    btn->onClick.AddListener([pack = Ref<ContentContainer>(this)] {
        if (pack) pack->ShowSelectPatternUiWithFocusOnLastPlayedPatternIndex();
    });
}

void ContentContainer::ShowSelectPatternUiWithFocusOnLastPlayedPatternIndex() {
    if (!selectPatternUIController) return;
    selectPatternUIController->Show(*this, true);
    selectPatternUIController->SnapScrollToSelectablePatternIndex(state->lastCompletedIndex);
    if (AudioManager* audio = AudioManager::Instance()) audio->SFXselectPegboard();
}

void ContentContainer::ShowSelectPatternUi() {
    if (selectPatternUIController) selectPatternUIController->Show(*this, true);
}

std::int32_t ContentContainer::GetCompletedPatternCount() const {
    const auto* patterns = Patterns();
    if (patterns == nullptr) return 0;
    return static_cast<std::int32_t>(
        std::count_if(patterns->begin(), patterns->end(), [](const auto& p) { return p != nullptr && p->completed; }));
}

float ContentContainer::GetGlowOpacity(std::int32_t index) const {
    if (index < 0 || index >= static_cast<std::int32_t>(glowOpacity.size())) return 0.0f;
    return glowOpacity[static_cast<std::size_t>(index)];
}

bool ContentContainer::ContainsPatternThatUsePatternWithPath(std::string_view patternFile) const {
    return GetSelectablePatternStateByPatternFile(patternFile) != nullptr;
}

std::shared_ptr<SelectablePatternState> ContentContainer::GetSelectablePatternStateByPatternFile(
    std::string_view patternFile) const {
    const auto* patterns = Patterns();
    if (patterns == nullptr) return nullptr;
    // An entry without a name never matches, not even an empty patternFile. The result is shared
    // with the list, so setting a flag on it changes the pack's state.
    const auto found = std::find_if(patterns->begin(), patterns->end(), [&](const auto& p) {
        return p != nullptr && p->spritePath && *p->spritePath == patternFile;
    });
    return found != patterns->end() ? *found : nullptr;
}

// True while the next pattern is still locked, so it must be asked before that pattern is opened.
// In a pack of three, index 2 looks for entry 3, which does not exist, and gives false.
bool ContentContainer::HasNewPatternBeenUnlocked(std::int32_t index) const {
    const std::shared_ptr<SelectablePatternState> next = PatternAt(index + 1);
    return next != nullptr && !next->unlocked;
}

void ContentContainer::OnPatternCompleted(const std::string& patternFile) {
    const std::shared_ptr<SelectablePatternState> entry = GetSelectablePatternStateByPatternFile(patternFile);
    if (entry == nullptr) {
        Log::Error("The pack \"" + gameObject().name() + "\" has no pattern \"" + patternFile + "\".");
        return;
    }
    // A found entry proves that the list exists, so Patterns() is not null here and the search by
    // pointer succeeds.
    const auto& patterns = *Patterns();
    // A replay can move this back: finishing pattern 0 again in a completed pack sets it to 0, and
    // the pack then shows that picture.
    state->lastCompletedIndex =
        static_cast<std::int32_t>(std::find(patterns.begin(), patterns.end(), entry) - patterns.begin());
    const bool unlocksNext = HasNewPatternBeenUnlocked(state->lastCompletedIndex);
    // Finishing pattern 0 while pattern 1 is locked goes this way: the flags are not touched here,
    // and the whole pack is handed to the selection screen. A replay with the next pattern already
    // open, or the last pattern, takes the other branch.
    if (unlocksNext && selectPatternUIController) {
        selectPatternUIController->ShowAndAnimateCompletedAndUnlockedPatterns(*this);
    } else {
        entry->completed = true;
        // A scene without the selection screen still keeps the unlock, without its animation.
        if (unlocksNext) PatternAt(state->lastCompletedIndex + 1)->unlocked = true;
        if (IslandController* island = IslandController::Find()) island->AddParticlesToTarget(transform());
        // Comes after the flags are set, so that they are part of what is saved.
        GameStateManager::Save();
    }
    UpdateUIFromCurrentState();
}

}  // namespace kivo
