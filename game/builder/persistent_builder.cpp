#include "game/builder/persistent_builder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/core/log.h"
#include "engine/store/preferences.h"
#include "game/builder/manage_colours.h"
#include "game/builder/pearl_interaction.h"
#include "game/builder/pearl_templates.h"
#include "game/frame/public_static_vars.h"
#include "game/scene_flow/ui_navigation.h"

namespace kivo {

std::string PersistentBuilder::SnapshotKey() {
    if (!PublicStaticVars::pegBoardName.empty()) return "Pegboard_" + PublicStaticVars::pegBoardName;
    if (!PublicStaticVars::patternFile.empty()) {
        return "Pattern_" + PublicStaticVars::patternFile + (PublicStaticVars::doGrayScalePattern ? "_gray" : "");
    }
    return "";
}

void PersistentBuilder::Start() { Load(); }

void PersistentBuilder::Load() {
    const std::string key = SnapshotKey();
    Preferences& store = Preferences::Instance();
    if (key.empty() || !store.HasKey(key)) return;
    Result<SaveData> data = SaveDataFromJson(store.GetString(key));
    if (!data.Ok()) {
        Log::Warning("The saved board \"" + key + "\" cannot be read (" + data.error + "); the board starts empty.");
        return;
    }
    StartCoroutine(Restore(std::move(data.value)));
}

Routine PersistentBuilder::Restore(SaveData data) {
    auto paletteMissing = [] {
        const PearlInteraction* beads = PearlInteraction::Instance();
        return beads != nullptr && beads->pearlColors.empty();
    };
    if (paletteMissing()) {
        While palette(paletteMissing);
        co_await palette;
    }
    PearlInteraction* beads = PearlInteraction::Instance();
    if (beads == nullptr) co_return;
    // The stored colour wins over the stored index: the palette may be arranged differently now.
    // A colour the palette no longer holds falls back to the index.
    for (std::size_t i = 0; i < std::min(data.rgba.size(), data.color.size()); ++i) {
        for (std::size_t c = 0; c < beads->pearlColors.size(); ++c) {
            const Color32 candidate = beads->pearlColors[c];
            const Color32 stored = data.rgba[i];
            if (candidate.r == stored.r && candidate.g == stored.g && candidate.b == stored.b) {
                data.color[i] = static_cast<std::int32_t>(c);
                break;
            }
        }
    }
    co_await beads->AutoPopulate(std::move(data.pos), std::move(data.color));
}

void PersistentBuilder::SaveAndQuit() {
    if (_running) return;
    _running = true;
    const PearlInteraction* beads = PearlInteraction::Instance();
    const std::vector<Ref<GameObject>> objs =
        beads != nullptr ? beads->GetPearlObjects() : std::vector<Ref<GameObject>>{};
    if (objs.empty()) {
        Exit();
        return;
    }
    if (!PublicStaticVars::pegBoardName.empty()) {
        SaveRecentPegboard(objs);
    } else if (!PublicStaticVars::patternFile.empty()) {
        SaveRecentPattern(objs);
    } else {
        // Beads on a board with no name have no key to be found under again: leave as without beads.
        Log::Warning("The board has neither a board nor a pattern name; its beads are not kept.");
        Exit();
    }
}

void PersistentBuilder::SaveRecentPegboard(const std::vector<Ref<GameObject>>& objs) {
    Store(SnapshotKey(), objs);
}

void PersistentBuilder::SaveRecentPattern(const std::vector<Ref<GameObject>>& objs) {
    Store(SnapshotKey(), objs);
}

void PersistentBuilder::Store(const std::string& key, const std::vector<Ref<GameObject>>& objs) {
    Preferences& store = Preferences::Instance();
    store.SetString(key, PrepareData(objs));
    // Saved at once so the board survives the app being closed; a failed save is logged by the
    // store and the value stays in memory for the next one.
    static_cast<void>(store.Save());
    Exit();
}

std::string PersistentBuilder::PrepareData(const std::vector<Ref<GameObject>>& objs) {
    const ManageColours* palette = ManageColours::Instance();
    SaveData data;
    for (const Ref<GameObject>& bead : objs) {
        if (!bead) continue;
        const Color32 colour = PearlBodyColour(*bead);
        data.pos.emplace_back(bead->transform().localPosition());
        data.color.push_back(palette != nullptr ? palette->GetIndexOfColour(colour) : -1);
        data.rgba.push_back(colour);
    }
    return SaveDataToJson(data);
}

void PersistentBuilder::Exit() {
    // Left without its piece: a grayscale pattern from an island is no longer being made, and the
    // menu must not count it completed when a later piece comes in.
    PublicStaticVars::grayScalePatternFromIsland = nullptr;
    if (UINavigation* navigation = UINavigation::Instance()) navigation->GoToScene("MainMenu");
}

}  // namespace kivo
