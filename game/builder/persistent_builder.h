#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/builder/save_data.h"

namespace kivo {

// Keeps the beads of a board left without ironing in the preferences store and puts them back
// when the same board is opened again.
class PersistentBuilder : public Behaviour {
public:
    // The store key of the board being built: its board name first, else its pattern name;
    // empty when it has neither.
    static std::string SnapshotKey();

    // The leave button: stores the placed beads once, then leaves.
    void SaveAndQuit();
    // Restores the snapshot stored under this board's key, if any.
    void Load();
    void SaveRecentPegboard(const std::vector<Ref<GameObject>>& objs);
    void SaveRecentPattern(const std::vector<Ref<GameObject>>& objs);
    static std::string PrepareData(const std::vector<Ref<GameObject>>& objs);
    void Exit();

protected:
    void Start() override;

private:
    // Waits for the palette, then hands the beads over with their colours as palette indices.
    Routine Restore(SaveData data);
    void Store(const std::string& key, const std::vector<Ref<GameObject>>& objs);

    bool _running = false;
};

}  // namespace kivo
