#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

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

    Ref<AudioSource> kivoLogoSound;
    KivoZazivuzeLaunchMode launchMode = KivoZazivuzeLaunchMode::Normal;

    Routine LaunchGameRoutine();
    Routine KivoLogoSequence();
    void LoadMenu();

protected:
    void Awake() override;
    // Runs just before the first frame's updates, when the screen's safe area is known.
    void Start() override;
};

}  // namespace kivo
