#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_rect.h"
#include "game/frame/singleton.h"
#include "game/islands/content_container.h"
#include "game/islands/island_controller.h"
#include "game/islands/select_pattern_ui_controller.h"

namespace kivo {

// The island scene's controller. It loads the island asset named after
// PublicStaticVars::island into the island scroll view, restores where the child left the
// island, sets up the menu strip of the other islands, applies the unlocking rule when the
// child comes back from the builder with a finished pattern, and plays the unlock effect
// with the long fanfare once the loading screen has gone.
//
// The scene sets the fields marked "scene" before creation ends. The packs and the selection
// screen reach it as their IslandController.
class IslandSetup : public Singleton<IslandSetup>, public IslandController {
public:
    static constexpr const char* kIslandAddressPrefix = "Islands/";
    static constexpr const char* kScrollKeySuffix = "_scroll";
    // The strip's button whose action the scene sets: it is left alone.
    static constexpr const char* kMenuButtonName = "MenuKivo";
    static constexpr float kIslandHeight = 768.0f;

    Ref<GameObject> invitationBtn;      // scene: pops in and bobs after an unlock effect
    Ref<ScrollRect> scrollRect;         // scene: its content becomes the island
    Ref<ScrollRect> menuScrollRect;     // scene: the island menu strip
    Ref<Canvas> canvas;                 // scene
    Ref<Transform> menuContainer;       // scene, may be absent: parent of the strip's buttons
    Ref<ParticleSystem> unlockFX;       // scene: moved onto whatever it celebrates
    Ref<SelectPatternUIController> selectPatternUIController;  // scene
    // The island's active packs in hierarchy order, once the island has arrived.
    std::vector<Ref<ContentContainer>> islandContents;
    // The island scroll view's horizontal normalized position, as last taken.
    float scrollAmount = 0.0f;
    // The unlock effect has been placed and plays when the loading screen has gone.
    bool readyToUnlock = false;

    // The preferences key of an island's scroll position: "Traffic_scroll".
    static std::string ScrollKey(std::string_view island);

    // The island asset's arrival.
    void ReceivedIsland(const InstanceResult& handle);
    // The first-version port of this island's packs; asked for before the island has arrived,
    // it runs on arrival.
    void PortVersion1SavesIfNeeded();
    // Moves the unlock effect onto target; it plays when the loading screen has gone.
    void AddParticlesToTarget(Transform& target) override;
    // On the loading screen's completion: the unlock effect and the invitation, if placed.
    void DoUnlockFX();
    void StartUnlockFX() override;
    void AnimateCompletedAndUnlockedPatternsIfNecessarry();
    void UpdateScrollAmount();
    void SaveScrollAmount() override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void RequestIsland();
    void SetupMenuStrip();
    void CompleteReturnedPattern();
    void RestoreScrollAmount();
    void InviteToPlayOn();

    bool islandArrived_ = false;
    bool portDue_ = false;
};

}  // namespace kivo
