#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace kivo {

// The back-end of runs without a sound device: plays nothing and keeps a log of what it
// was asked to do, so tests can see what sounded and how. A long run keeps only its latest
// events (between kEventLimit and twice that many).
class NullAudioBackend : public AudioBackend {
public:
    enum class EventKind { Start, Stop, Change, Release };
    struct Event {
        EventKind kind = EventKind::Start;
        AudioVoiceId voice = 0;
        std::shared_ptr<const AudioClip> clip;  // what the voice plays (or last played)
        AudioVoiceSettings settings;            // Start and Change
        double offsetSeconds = 0.0;             // Start
    };

    void Start(AudioVoiceId voice, const std::shared_ptr<const AudioClip>& clip, const AudioVoiceSettings& settings,
               double offsetSeconds) override;
    void Stop(AudioVoiceId voice) override;
    void Change(AudioVoiceId voice, const AudioVoiceSettings& settings) override;
    void Release(AudioVoiceId voice) override;

    static constexpr std::size_t kEventLimit = 8192;

    const std::vector<Event>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    // Events of one kind for clips of that name.
    int Count(EventKind kind, std::string_view clipName) const;

private:
    void Record(EventKind kind, AudioVoiceId voice, const AudioVoiceSettings& settings = {}, double offset = 0.0);

    std::unordered_map<AudioVoiceId, std::shared_ptr<const AudioClip>> clips_;
    std::vector<Event> events_;
};

}  // namespace kivo
