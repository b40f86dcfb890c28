#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/frame/seasons.h"

namespace kivo {

class GameObject;
class ParticleSystem;

// Decides the season when the main menu starts, from the month of the local date (Now(),
// which tests and scripted runs can set), stores it in activeSeason and shows the menu's
// summer or winter planet and background. In winter the snow sparkle plays, and the falling
// snow follows the gallery view through ToggleSnow. The scene builder sets every field; both
// particle systems should start stopped (playOnAwake off): the season decides.
class SeasonController : public Behaviour {
public:
    Ref<GameObject> summerPlanet;
    Ref<GameObject> winterPlanet;
    Ref<GameObject> summerBackground;
    Ref<GameObject> winterBackground;
    // Falls in the gallery view in winter.
    Ref<ParticleSystem> snowParticles;
    // Sparkles over the menu in winter.
    Ref<ParticleSystem> snowBling;

    // Summer from March to October inclusive, winter from November to February.
    static Seasons SeasonOfMonth(int month);

    void UpdateSeason();
    void SetupMenu();
    // True when the gallery view opens, false when it closes; snow falls only in winter.
    void ToggleSnow(bool state);

protected:
    void Start() override;
};

}  // namespace kivo
