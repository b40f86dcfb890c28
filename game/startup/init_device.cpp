#include "game/startup/init_device.h"

#include <array>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/device/application.h"
#include "engine/device/busy_indicator.h"
#include "engine/device/quality_settings.h"
#include "engine/device/screen.h"
#include "engine/device/system_info.h"
#include "engine/store/preferences.h"
#include "game/frame/public_static_vars.h"
#include "game/islands/demo_progress.h"
#include "game/islands/version1_port.h"
#include "game/menu/take_screenshot.h"
#include "game/progress/game_state_manager.h"
#include "game/scene_flow/scene_loader.h"
#include "game/startup/interrupted_writes.h"

namespace kivo {
namespace {

constexpr std::array<std::pair<KivoZazivuzeLaunchMode, std::string_view>, 4> kModeNames{{
    {KivoZazivuzeLaunchMode::Normal, "Normal"},
    {KivoZazivuzeLaunchMode::CheatProgessWithMostStuffUnlocked, "CheatProgessWithMostStuffUnlocked"},
    {KivoZazivuzeLaunchMode::ClearAllProgress, "ClearAllProgress"},
    {KivoZazivuzeLaunchMode::TestPortOfVersion1Saves, "TestPortOfVersion1Saves"},
}};

}  // namespace

std::string_view LaunchModeName(KivoZazivuzeLaunchMode mode) {
    for (const auto& [value, name] : kModeNames) {
        if (value == mode) return name;
    }
    return "Normal";
}

std::optional<KivoZazivuzeLaunchMode> LaunchModeFromName(std::string_view name) {
    for (const auto& [value, known] : kModeNames) {
        if (known == name) return value;
    }
    return std::nullopt;
}

void InitDevice::Awake() {
    if (SystemInfo::systemMemorySize() < kLowMemoryMegabytes) QualitySettings::SetAntiAliasing(0);
    Application::SetTargetFrameRate(kTargetFrameRate);
    BusyIndicator::SetStyle(BusyIndicatorStyle::Large);
    StartCoroutine(LaunchGameRoutine());
}

void InitDevice::Start() {
    if (Screen::safeArea().width < static_cast<float>(Screen::currentResolutionWidth())) {
        PublicStaticVars::hasNotch = true;
    }
}

Routine InitDevice::LaunchGameRoutine() {
    // Before anything reads the store or lists pieces and photos.
    FinishInterruptedWrites(TakeScreenshot::kAlbum);
    if (launchMode == KivoZazivuzeLaunchMode::ClearAllProgress ||
        launchMode == KivoZazivuzeLaunchMode::TestPortOfVersion1Saves) {
        GameStateManager::ClearGameState();
        GameStateManager::DeleteAllPreferences();
    }
    if (launchMode == KivoZazivuzeLaunchMode::TestPortOfVersion1Saves) {
        CreateVersion1DummyData();
    } else if (launchMode == KivoZazivuzeLaunchMode::CheatProgessWithMostStuffUnlocked) {
        Routine demo = CreateDemoDataRoutine();
        co_await demo;
    }
    Routine port = PortVersion1SavesIfNeeded();
    co_await port;
    Routine logo = KivoLogoSequence();
    co_await logo;
}

Routine InitDevice::InitializeIslands(std::vector<std::string> islandNames) {
    for (std::string& island : islandNames) {
        Routine shown = ShowIslandPacks(std::move(island));
        co_await shown;
    }
}

// The scene's island controller asks for the island asset as it starts and runs the island port
// when the asset, with its packs in their order, has arrived (IslandSetup.ReceivedIsland); until
// then it holds PublicStaticVars::isWaitingForIsland. So the scene counts as done with its island
// only once it is loaded and that flag is down: the packs have registered and the port has run,
// and only then is the scene unloaded. A load that fails, or a scene without an island
// controller, passes straight on.
Routine InitDevice::ShowIslandPacks(std::string island) {
    PublicStaticVars::island = std::move(island);
    SceneManager& scenes = gameObject().world().scenes();
    const std::shared_ptr<AsyncOperation> load = scenes.LoadSceneAsync(kPortScene, LoadSceneMode::Additive);
    Until loaded([load] { return load->isDone; });
    co_await loaded;
    While islandComing([] { return PublicStaticVars::isWaitingForIsland; });
    co_await islandComing;
    if (!scenes.IsLoaded(kPortScene)) co_return;
    scenes.UnloadSceneAsync(kPortScene);
    While unloading([&scenes] { return scenes.IsLoaded(kPortScene); });
    co_await unloading;
}

void InitDevice::CreateVersion1DummyData() {
    Preferences& store = Preferences::Instance();
    for (const std::string_view island : kVersion1Islands) store.SetString(std::string(island), Version1TestSave(island));
}

Routine InitDevice::PortVersion1SavesIfNeeded() {
    bool portedAny = false;
    for (const std::string_view name : kVersion1Islands) {
        const std::string island(name);
        if (!Preferences::Instance().HasKey(island)) continue;
        Routine shown = ShowIslandPacks(island);
        co_await shown;
        // Kept when the island never came, so a later start can still port it.
        if (!HasPortedVersion1Saves(island)) {
            Log::Warning("The first-version saves of " + island + " were not ported: its packs did not load");
            continue;
        }
        Preferences::Instance().DeleteKey(island);
        portedAny = true;
    }
    if (portedAny) GameStateManager::Save();
}

Routine InitDevice::CreateDemoDataRoutine() {
    GameStateManager::ClearGameState();
    Routine islands = InitializeIslands({kDemoIslands.begin(), kDemoIslands.end()});
    co_await islands;
    GameStateManager::Save();
    for (const std::string_view island : kDemoCompletionOrder) {
        SetIslandStateCompletePercentageWithATouchOfRandom(std::string(island), 1.0f);
    }
    GameStateManager::Save();
}

Routine InitDevice::KivoLogoSequence() {
    if (kivoLogoSound) kivoLogoSound->Play();
    co_await Seconds(kLogoSeconds);
    LoadMenu();
}

void InitDevice::LoadMenu() {
    if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadMainMenuAndStartMenuMusic();
}

}  // namespace kivo
