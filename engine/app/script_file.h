#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/app_options.h"
#include "engine/app/automation_driver.h"
#include "engine/app/automation_script.h"
#include "engine/app/game_entry.h"

namespace kivo {

// The script a run plays: --script FILE, or the game's demo for --demo DIR.
struct LoadedScript {
    std::string name;  // for messages
    std::string outputFolder;
    std::vector<ScriptCommand> commands;
};

// The script to play, if any; false with the reason when it cannot be had.
bool LoadScript(const AppOptions& options, const GameEntry& game, std::optional<LoadedScript>& script,
                std::string& error);

// Plays it to its end; false, with the line that failed and why written to err, when it failed.
bool PlayScript(AutomationDriver& driver, const LoadedScript& script, std::ostream& err);

}  // namespace kivo
