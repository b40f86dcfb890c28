/*
 * Logs each call as an event and makes no sound. A map remembers the clip each voice was last
 * given, so that events whose calls carry no clip can still name it.
 */
#include "engine/audio/null_audio_backend.h"

#include <algorithm>

namespace kivo {

void NullAudioBackend::Start(AudioVoiceId voice, const std::shared_ptr<const AudioClip>& clip,
                             const AudioVoiceSettings& settings, double offsetSeconds) {
    // Stored before recording, because Record takes the event's clip from this map.
    clips_[voice] = clip;
    Record(EventKind::Start, voice, settings, offsetSeconds);
}

void NullAudioBackend::Stop(AudioVoiceId voice) { Record(EventKind::Stop, voice); }

void NullAudioBackend::Change(AudioVoiceId voice, const AudioVoiceSettings& settings) {
    Record(EventKind::Change, voice, settings);
}

void NullAudioBackend::Release(AudioVoiceId voice) {
    // Recorded before the erase, so the event still carries the clip.
    Record(EventKind::Release, voice);
    clips_.erase(voice);
}

// Counts only events still in the log; those without a clip never match.
int NullAudioBackend::Count(EventKind kind, std::string_view clipName) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const Event& event) {
        return event.kind == kind && event.clip != nullptr && event.clip->name() == clipName;
    }));
}

void NullAudioBackend::Record(EventKind kind, AudioVoiceId voice, const AudioVoiceSettings& settings, double offset) {
    // At 16384 events the oldest 8192 go in one move, so the cost of shifting the rest is not paid
    // on every call.
    if (events_.size() == 2 * kEventLimit) events_.erase(events_.begin(), events_.begin() + kEventLimit);
    auto found = clips_.find(voice);
    events_.push_back(Event{kind, voice, found != clips_.end() ? found->second : nullptr, settings, offset});
}

}  // namespace kivo
