/*
 * Swaps the sprite once, at start, so activeSeason has to be decided by then.
 */
#include "game/menu/season_controller_menu.h"

#include "engine/ui/image.h"
#include "game/frame/public_static_vars.h"

namespace kivo {

void SeasonControllerMenu::Start() {
    if (menuImage && PublicStaticVars::activeSeason == Seasons::winter) menuImage->SetOverrideSprite(snowMenuSprite);
}

}  // namespace kivo
