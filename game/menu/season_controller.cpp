/*
 * Turns the current month into a season and the season into what the menu shows. Start stores the
 * season in PublicStaticVars::activeSeason first; SetupMenu and ToggleSnow read it back from
 * there, so UpdateSeason has to run before either of them.
 */
#include "game/menu/season_controller.h"

#include "engine/core/game_object.h"
#include "engine/io/date_time.h"
#include "engine/render/particle_system.h"
#include "game/frame/public_static_vars.h"

namespace kivo {
namespace {

void StopIfPlaying(const Ref<ParticleSystem>& particles) {
    if (particles && particles->isPlaying()) particles->Stop();
}

}  // namespace

Seasons SeasonController::SeasonOfMonth(int month) {
    return month >= 3 && month <= 10 ? Seasons::summer : Seasons::winter;
}

void SeasonController::Start() {
    UpdateSeason();
    SetupMenu();
}

void SeasonController::UpdateSeason() { PublicStaticVars::activeSeason = SeasonOfMonth(Now().month); }

void SeasonController::SetupMenu() {
    const bool winter = PublicStaticVars::activeSeason == Seasons::winter;
    SetActiveIfAlive(summerPlanet, !winter);
    SetActiveIfAlive(summerBackground, !winter);
    SetActiveIfAlive(winterPlanet, winter);
    SetActiveIfAlive(winterBackground, winter);
    if (!snowBling) return;
    // The sparkle restarts by itself with its object in winter, and never in summer.
    snowBling->playOnAwake = winter;
    if (winter) {
        snowBling->Play();
    } else {
        StopIfPlaying(snowBling);
    }
}

void SeasonController::ToggleSnow(bool state) {
    if (PublicStaticVars::activeSeason == Seasons::winter && state) {
        if (snowParticles) snowParticles->Play();
        return;
    }
    // Reached in winter when state is false and in summer for either state, so a call with true in
    // summer still stops snow that is playing.
    StopIfPlaying(snowParticles);
}

}  // namespace kivo
