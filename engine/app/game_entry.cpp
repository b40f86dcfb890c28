/*
 * Prepares a run before its first frame: the data folder is set and locked, then the date, the
 * game's set-up and the first scene follow. StartGame sets the folder again itself, so it does not
 * depend on TakeDataFolder for the path.
 */
#include "engine/app/game_entry.h"

#include <filesystem>

#include "engine/io/date_time.h"
#include "engine/io/paths.h"

namespace kivo {

namespace {

void UseDataFolder(const AppOptions& options) {
    if (options.dataDir.empty()) return;
    // On failure this overload returns an empty path, and the folder is then used as written.
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(options.dataDir, ignored);
    SetPersistentDataPath(absolute.empty() ? options.dataDir : absolute.string());
}

}  // namespace

bool TakeDataFolder(const AppOptions& options, FolderLock& lock, std::string& error) {
    UseDataFolder(options);
    if (FolderLock::Acquire(PersistentDataPath(), lock, error)) return true;
    error += "; close it first, or give this one another --data-dir";
    return false;
}

bool StartGame(World& world, const AppOptions& options, const GameEntry& game, std::string& error) {
    UseDataFolder(options);
    // Installed before set-up, which therefore already reads the chosen date.
    if (options.date) {
        // The time of day goes on, so that what is named by the time (pieces, photos) stays apart.
        SetNowSource([date = *options.date] {
            DateTime now = SystemNow();
            now.year = date.year;
            now.month = date.month;
            now.day = date.day;
            return now;
        });
    }
    if (game.setUp) {
        error = game.setUp(world, options);
        if (!error.empty()) return false;
    }
    if (game.firstScene.empty()) return true;
    // Set-up registers the scenes, so this check has to follow it.
    if (!world.scenes().IsRegistered(game.firstScene)) {
        error = "the first scene \"" + game.firstScene + "\" is not registered";
        return false;
    }
    world.scenes().LoadScene(game.firstScene);
    return true;
}

}  // namespace kivo
