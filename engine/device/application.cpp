/*
 * Holds the frame rate target and the quit request in a service of the current world, created on
 * first use, so a new world starts with neither set.
 */
#include "engine/device/application.h"

#include "engine/core/world.h"

namespace kivo {
namespace {

struct ApplicationState : WorldService {
    explicit ApplicationState(World&) {}
    int targetFrameRate = -1;
    bool quitRequested = false;
};

ApplicationState& State() { return World::Current().Service<ApplicationState>(); }

}  // namespace

int Application::targetFrameRate() { return State().targetFrameRate; }

void Application::SetTargetFrameRate(int framesPerSecond) {
    // Both 0 and -30 are stored as -1.
    State().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
}

void Application::Quit() { State().quitRequested = true; }

bool Application::isQuitRequested() { return State().quitRequested; }

}  // namespace kivo
