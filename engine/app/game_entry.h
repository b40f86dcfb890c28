#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/app/app_options.h"
#include "engine/core/world.h"
#include "engine/io/folder_lock.h"
#include "engine/render/render_backend.h"

namespace kivo {

// The OpenGL context the app made current for a renderer.
struct GlContextInfo {
    int width = 0;  // of the drawable, in pixels
    int height = 0;
    int majorVersion = 3;
    int minorVersion = 3;
    bool es = false;  // an OpenGL ES context
};

// What the game brings to the app.
struct GameEntry {
    // Registers the game's scenes and automation hooks and reads the options it knows (the
    // launch mode, creator mode); returns why it refuses them, or empty.
    std::function<std::string(World&, const AppOptions&)> setUp;
    // Built once set-up is done; empty: none.
    std::string firstScene;
    // What --demo plays: an automation script whose relative files land in the demo's folder.
    std::string demoScript;
    // The renderer for the window's context, made while it is current; without one (or when
    // it returns none) the null back-end runs and the window only clears to the main
    // camera's colour. The app presents the frames.
    std::function<std::unique_ptr<RenderBackend>(const GlContextInfo&)> makeWindowRenderer;
    // The renderer of headless runs, on an offscreen context of its own; without one (or
    // when it returns none) the null back-end runs.
    std::function<std::unique_ptr<RenderBackend>()> makeHeadlessRenderer;
};

// The data folder the options name (the default without one) becomes the run's, locked for as
// long as `lock` lives, so that two copies of the game never write over each other's progress.
// False, with the reason, when another copy holds it; nothing in the folder is touched then.
bool TakeDataFolder(const AppOptions& options, FolderLock& lock, std::string& error);

// What windows and headless runs share before their first frame (a window's and a headless run's
// once they hold the data folder): the data folder, the game's set-up and its first scene.
// False, with the reason, when the game refuses its options or the first scene is not registered.
bool StartGame(World& world, const AppOptions& options, const GameEntry& game, std::string& error);

}  // namespace kivo
