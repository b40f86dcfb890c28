#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/world.h"

namespace kivo {

class AudioSource;

// The world's sound: advances every source right after the clock (so the whole frame sees
// one consistent state) and hands what changed to the back-end once the frame's game code
// has run. Without another back-end the sound goes to a NullAudioBackend.
class AudioSystem : public WorldService {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    // The audio clock is the frame clock, so scheduled starts land on the same frames
    // headless and in a window.
    double dspTime() const { return world_.time(); }

    AudioBackend& backend() { return *backend_; }
    // Playing sources carry on in the new back-end from where they are.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

private:
    friend class AudioSource;
    // What the back-end was last told about a source.
    struct Voice {
        AudioSource* source = nullptr;
        AudioVoiceId id = 0;
        bool audible = false;
        std::uint32_t playCount = 0;
        AudioVoiceSettings settings;
    };

    void Add(AudioSource* source);
    void Remove(AudioSource* source);
    void AdvanceSources();
    void SyncBackend();
    void Sync(Voice& voice);

    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Voice> voices_;
    AudioVoiceId nextVoiceId_ = 1;
};

namespace AudioSettings {
// Seconds on the current world's audio clock, for AudioSource::PlayScheduled.
double dspTime();
}  // namespace AudioSettings

}  // namespace kivo
