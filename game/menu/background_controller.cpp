/*
 * Picks the background once, at start: every season but winter shows the summer one, and later
 * season changes are not followed.
 */
#include "game/menu/background_controller.h"

#include "engine/core/game_object.h"
#include "game/frame/public_static_vars.h"

namespace kivo {

void BackgroundController::Start() {
    const bool winter = PublicStaticVars::activeSeason == Seasons::winter;
    SetActiveIfAlive(summerBackground, !winter);
    SetActiveIfAlive(winterBackground, winter);
}

}  // namespace kivo
