#include "game/islands/island_setup.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/device/screen.h"
#include "engine/store/preferences.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/audio_manager.h"
#include "game/frame/public_static_vars.h"
#include "game/islands/version1_port.h"
#include "game/scene_flow/loading_screen.h"
#include "game/scene_flow/ui_navigation.h"

namespace kivo {

std::string IslandSetup::ScrollKey(std::string_view island) {
    std::string key(island);
    key += kScrollKeySuffix;
    return key;
}

// The loading screen must not leave before the island has arrived: the unlock effect and
// the selection screen's animation start on its completion event, and would otherwise never
// run (leaving the screen's input off after an unlock). Set here, during the scene's
// construction, so it is up before the loading screen can look; cleared on arrival.
void IslandSetup::Awake() { PublicStaticVars::isWaitingForIsland = true; }

void IslandSetup::Start() {
    LoadingScreen::LoadingComplete.Add(this, [this] { DoUnlockFX(); });
    LoadingScreen::LoadingComplete.Add(this, [this] { AnimateCompletedAndUnlockedPatternsIfNecessarry(); });
    if (scrollRect && canvas && canvas->scaleFactor() > 0.0f) {
        RectTransform* view = AsRectTransform(&scrollRect->transform());
        view->SetSizeWithCurrentAnchors(RectAxis::Horizontal, Screen::width() / canvas->scaleFactor());
        view->SetSizeWithCurrentAnchors(RectAxis::Vertical, kIslandHeight);
    }
    RequestIsland();
    PortVersion1SavesIfNeeded();
    if (menuContainer) SetupMenuStrip();
    if (menuScrollRect) menuScrollRect->SetHorizontalNormalizedPosition(0.0f);
}

void IslandSetup::OnDestroy() {
    LoadingScreen::LoadingComplete.Remove(this);
    // An island that never arrived must not hold the loading screen of the next scene.
    PublicStaticVars::isWaitingForIsland = false;
    Singleton<IslandSetup>::OnDestroy();
}

void IslandSetup::RequestIsland() {
    InstantiateOptions options;
    options.owner = this;
    const Ref<IslandSetup> self(this);
    gameObject().world().Service<AssetLoader>().InstantiateAsync(
        kIslandAddressPrefix + PublicStaticVars::island, options, [self](const InstanceResult& handle) {
            if (self) self->ReceivedIsland(handle);
        });
}

void IslandSetup::ReceivedIsland(const InstanceResult& handle) {
    if (handle.Ok() && handle.instance != nullptr && scrollRect) {
        Transform& island = handle.instance->transform();
        island.SetParent(&scrollRect->transform(), false);
        island.SetLocalPosition(Vec3(0.0f));
        island.SetLocalScale(Vec3(1.0f));
        scrollRect->content = AsRectTransform(&island);
        islandContents.clear();
        for (ContentContainer* pack : handle.instance->GetComponentsInChildren<ContentContainer>()) {
            islandContents.emplace_back(pack);
        }
        islandArrived_ = true;
        if (portDue_) PortVersion1SavesIfNeeded();
        if (PublicStaticVars::returningFromBuilder) CompleteReturnedPattern();
        RestoreScrollAmount();
    }
    // A failed load has been logged by the loader; the scene stays without an island.
    PublicStaticVars::isWaitingForIsland = false;
}

void IslandSetup::CompleteReturnedPattern() {
    const std::string& patternFile = PublicStaticVars::patternFile;
    Log::Info("searching for finished content container: " + patternFile);
    for (const Ref<ContentContainer>& pack : islandContents) {
        if (!pack || !pack->ContainsPatternThatUsePatternWithPath(patternFile)) continue;
        pack->OnPatternCompleted(patternFile);
        break;
    }
    PublicStaticVars::returningFromBuilder = false;
}

void IslandSetup::RestoreScrollAmount() {
    const Preferences& store = Preferences::Instance();
    const std::string key = ScrollKey(PublicStaticVars::island);
    if (!store.HasKey(key)) return;
    scrollRect->SetHorizontalNormalizedPosition(store.GetFloat(key));
    UpdateScrollAmount();
}

// The port needs the island's packs in their order, and they exist only once the island has
// arrived: set-up asks for the port, and the arrival runs it, before the return from the
// builder is applied and before isWaitingForIsland goes down (which the start-up's additive
// port scene waits for).
void IslandSetup::PortVersion1SavesIfNeeded() {
    if (!islandArrived_) {
        portDue_ = true;
        return;
    }
    portDue_ = false;
    std::vector<std::shared_ptr<ContentContainerState>> states;
    for (const Ref<ContentContainer>& pack : islandContents) states.push_back(pack ? pack->state : nullptr);
    for (const std::size_t changed : PortIslandVersion1Saves(PublicStaticVars::island, states)) {
        if (islandContents[changed]) islandContents[changed]->UpdateUIFromCurrentState();
    }
}

void IslandSetup::SetupMenuStrip() {
    for (Button* button : menuContainer->gameObject().GetComponentsInChildren<Button>()) {
        const std::string name = button->gameObject().name();
        if (name == kMenuButtonName) continue;
        if (name == PublicStaticVars::island) {
            button->gameObject().SetActive(false);
            continue;
        }
        const Ref<IslandSetup> self(this);
        button->onClick.AddListener([self, name] {
            if (self) self->SaveScrollAmount();
            if (UINavigation* navigation = UINavigation::Instance()) navigation->GoToIsland(name);
        });
    }
}

void IslandSetup::AddParticlesToTarget(Transform& target) {
    if (unlockFX) {
        Transform& effect = unlockFX->transform();
        effect.SetParent(&target, false);
        effect.SetLocalPosition(Vec3(0.0f));
        effect.SetLocalScale(Vec3(1.0f));
    }
    readyToUnlock = true;
}

void IslandSetup::DoUnlockFX() {
    if (!readyToUnlock) return;
    StartUnlockFX();
    if (invitationBtn) InviteToPlayOn();
}

void IslandSetup::InviteToPlayOn() {
    Transform& invitation = invitationBtn->transform();
    TweenManager& tweens = Tweens();
    tweens.Scale(invitation, Vec3(1.0f), 0.75f).SetDelay(2.5f).SetEase(Ease::OutBack);
    tweens.LocalMove(invitation, invitation.localPosition() + Vec3(0.0f, 5.0f, 0.0f), 1.0f)
        .SetEase(Ease::InOutCubic)
        .SetLoops(-1, LoopType::PingPong);
}

void IslandSetup::StartUnlockFX() {
    if (unlockFX) unlockFX->Play();
    if (AudioManager* audio = AudioManager::Instance()) audio->SFXfanfareLong();
}

void IslandSetup::AnimateCompletedAndUnlockedPatternsIfNecessarry() {
    if (selectPatternUIController) selectPatternUIController->AnimateCompletedAndUnlockedPatternsIfNeccesarry();
}

void IslandSetup::UpdateScrollAmount() {
    if (scrollRect) scrollAmount = scrollRect->horizontalNormalizedPosition();
}

void IslandSetup::SaveScrollAmount() {
    Preferences::Instance().SetFloat(ScrollKey(PublicStaticVars::island), scrollAmount);
}

}  // namespace kivo
