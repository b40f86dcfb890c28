#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"

namespace kivo {

// One audio source as the back-end knows it.
using AudioVoiceId = std::uint32_t;

struct AudioVoiceSettings {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;

    friend bool operator==(const AudioVoiceSettings&, const AudioVoiceSettings&) = default;
};

// Makes sources audible. The sources keep the truth (playing, position, delayed starts) in
// game time; once a frame the audio system tells the back-end what changed, so a back-end
// only maps these calls onto its device and never decides anything itself.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Play clip on voice from offsetSeconds into it, replacing whatever the voice played.
    virtual void Start(AudioVoiceId voice, const std::shared_ptr<const AudioClip>& clip,
                       const AudioVoiceSettings& settings, double offsetSeconds) = 0;
    // Silence the voice at once. A clip that reaches its end is not stopped: the back-end's
    // own playback runs out, so its last samples are not cut off.
    virtual void Stop(AudioVoiceId voice) = 0;
    // Gain, pitch or looping of a playing voice changed.
    virtual void Change(AudioVoiceId voice, const AudioVoiceSettings& settings) = 0;
    // The source is gone; free what the voice holds.
    virtual void Release(AudioVoiceId voice) = 0;
};

}  // namespace kivo
