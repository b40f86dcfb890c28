#pragma once

#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#include <AL/alc.h>

#include "engine/audio/audio_backend.h"

namespace kivo {

// Plays voices through OpenAL Soft: one OpenAL source per voice, one buffer per clip (kept
// while the clip lives). Every voice is a flat, unpositioned sound.
class OpenAlAudioBackend : public AudioBackend {
public:
    // The system's sound device (or the named one). Without one the game runs silent: a
    // NullAudioBackend comes back and the log says so in one line. Standard error is silent
    // while the drivers are tried: call it before other threads write there.
    static std::unique_ptr<AudioBackend> OpenDevice(const char* deviceName = nullptr);
    // Renders into memory on request (RenderSamples) instead of a device: interleaved stereo
    // floats at the given rate. None when this OpenAL has no loopback devices.
    static std::unique_ptr<OpenAlAudioBackend> OpenLoopback(int frequency);

    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    void Start(AudioVoiceId voice, const std::shared_ptr<const AudioClip>& clip, const AudioVoiceSettings& settings,
               double offsetSeconds) override;
    void Stop(AudioVoiceId voice) override;
    void Change(AudioVoiceId voice, const AudioVoiceSettings& settings) override;
    void Release(AudioVoiceId voice) override;

    // Loopback devices only: mixes the next frames into the span (two floats a frame).
    void RenderSamples(std::span<float> interleavedStereo);

private:
    struct ClipBuffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned int buffer = 0;
    };
    struct VoiceSource {
        unsigned int source = 0;
        unsigned int buffer = 0;  // attached to the source; 0 for none
    };

    OpenAlAudioBackend(ALCdevice* device, ALCcontext* context, bool loopback);
    // The buffer holding the clip, made on first use; 0 when it cannot be played.
    unsigned int BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void ForgetDeadClips();
    VoiceSource& SourceFor(AudioVoiceId voice);
    void Apply(unsigned int source, const AudioVoiceSettings& settings);
    void MakeCurrent();

    ALCdevice* device_;
    ALCcontext* context_;
    bool loopback_;
    std::unordered_map<const AudioClip*, ClipBuffer> buffers_;
    std::unordered_map<AudioVoiceId, VoiceSource> sources_;
};

}  // namespace kivo
