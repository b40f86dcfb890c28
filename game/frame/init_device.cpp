/*
 * Starts the game: applies device settings, wipes stored progress if the launch mode asks for it,
 * then holds the logo for a fixed time before asking the scene loader for the main menu. Awake
 * starts this chain as a coroutine, while Start separately records whether the screen has a notch.
 * A single table converts launch modes to and from their names.
 */
#include "game/frame/init_device.h"

#include <array>
#include <utility>

#include "engine/core/log.h"
#include "engine/device/application.h"
#include "engine/device/busy_indicator.h"
#include "engine/device/quality_settings.h"
#include "engine/device/screen.h"
#include "engine/device/system_info.h"
#include "game/frame/public_static_vars.h"
#include "game/frame/scene_loader.h"
#include "game/progress/game_state_manager.h"

namespace kivo {
namespace {

// Both conversions search this table. A new mode needs a row and a larger array size; without a
// row it would be named "Normal".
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

// The match is exact, including case, and an unknown name gives no value instead of falling back
// to Normal.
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
    // Only a narrower safe area counts: 2300 of 2400 pixels sets the flag, equal widths leave it
    // untouched.
    if (Screen::safeArea().width < static_cast<float>(Screen::currentResolutionWidth())) {
        PublicStaticVars::hasNotch = true;
    }
}

Routine InitDevice::LaunchGameRoutine() {
    // CheatProgessWithMostStuffUnlocked is not included, so it starts with the progress already
    // stored.
    if (launchMode == KivoZazivuzeLaunchMode::ClearAllProgress ||
        launchMode == KivoZazivuzeLaunchMode::TestPortOfVersion1Saves) {
        GameStateManager::ClearGameState();
        GameStateManager::DeleteAllPreferences();
    }
    // The first-version test saves, the demo progress and the port of first-version saves
    // need the island scene; until it exists those modes go on as Normal after their clearing.
    if (launchMode == KivoZazivuzeLaunchMode::TestPortOfVersion1Saves ||
        launchMode == KivoZazivuzeLaunchMode::CheatProgessWithMostStuffUnlocked) {
        Log::Warning("Launch mode " + std::string(LaunchModeName(launchMode)) +
                     " needs the island scene, which this build does not have; starting as Normal.");
    }
    Routine logo = KivoLogoSequence();
    co_await logo;
}

Routine InitDevice::KivoLogoSequence() {
    // The sound is optional; the wait lasts equally long without it.
    if (kivoLogoSound) kivoLogoSound->Play();
    co_await Seconds(kLogoSeconds);
    LoadMenu();
}

void InitDevice::LoadMenu() {
    if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadMainMenuAndStartMenuMusic();
}

}  // namespace kivo
