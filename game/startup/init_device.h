#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace kivo {

// Which launch sequence the start-up runs; the three others are for development.
enum class KivoZazivuzeLaunchMode : std::int32_t {
    Normal = 0,
    CheatProgessWithMostStuffUnlocked = 1,
    ClearAllProgress = 2,
    TestPortOfVersion1Saves = 3,
};

std::string_view LaunchModeName(KivoZazivuzeLaunchMode mode);
// The mode of that name ("Normal", "ClearAllProgress", …), or none.
std::optional<KivoZazivuzeLaunchMode> LaunchModeFromName(std::string_view name);

// The start-up object: adapts the engine to the device, detects a notch, runs the launch
// sequence of its mode, plays the brand logo and asks for the main menu.
class InitDevice : public Behaviour {
public:
    static constexpr int kLowMemoryMegabytes = 768;
    static constexpr int kTargetFrameRate = 60;
    static constexpr double kLogoSeconds = 3.75;
    // Loaded beside the start-up scene, one island at a time, to make that island's packs exist.
    static constexpr const char* kPortScene = "PortVersion1SavesAdditive";

    Ref<AudioSource> kivoLogoSound;
    KivoZazivuzeLaunchMode launchMode = KivoZazivuzeLaunchMode::Normal;

    Routine LaunchGameRoutine();
    // Has every named island, in order, register its packs in the game state; saves nothing.
    Routine InitializeIslands(std::vector<std::string> islandNames);
    Routine KivoLogoSequence();
    void LoadMenu();

    // Writes the first-version test strings of "Princess", "Circus" and "Pirate".
    void CreateVersion1DummyData();
    // Ports the first-version strings of "Princess", "Circus" and "Pirate" through their islands'
    // packs, deletes each string once ported and saves once if any was.
    Routine PortVersion1SavesIfNeeded();
    // The demo progress: every pack of seven islands completed, saved.
    Routine CreateDemoDataRoutine();

protected:
    void Awake() override;
    // Runs just before the first frame's updates, when the screen's safe area is known.
    void Start() override;

private:
    Routine ShowIslandPacks(std::string island);
};

}  // namespace kivo
