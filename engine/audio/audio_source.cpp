#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace kivo {
namespace {

// Frame times are sums of doubles: a clip or a delay of a whole number of frames ends on
// that frame, not one later.
constexpr double kClockTolerance = 1e-6;

}  // namespace

AudioSource::~AudioSource() {
    if (system_ != nullptr) system_->Remove(this);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    if (isPlaying()) Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::SetPitch(float pitch) { pitch_ = std::clamp(pitch, 0.0f, kMaxPitch); }

void AudioSource::Play() { PlayScheduled(Now()); }

void AudioSource::PlayDelayed(float delay) { PlayScheduled(Now() + std::max(delay, 0.0f)); }

void AudioSource::PlayScheduled(double dspTime) {
    if (!isActiveAndEnabled()) {
        Log::Warning("Cannot play a disabled audio source: " + gameObject().name());
        return;
    }
    StartAt(dspTime);
}

void AudioSource::Stop() {
    ++playCount_;
    state_ = State::Stopped;
    position_ = 0.0;
}

void AudioSource::Awake() { Register(); }

void AudioSource::OnEnable() {
    if (playOnAwake_) StartAt(Now());
}

void AudioSource::OnDisable() {
    if (isPlaying()) Stop();
}

// A source without a clip stays silent and does not count as playing.
void AudioSource::StartAt(double dspTime) {
    if (clip_ == nullptr) return;
    Register();
    ++playCount_;
    const double now = Now();
    position_ = 0.0;
    // A start time already past plays from the beginning at once.
    if (dspTime <= now) {
        state_ = State::Playing;
        advancedTo_ = now;
    } else {
        state_ = State::Waiting;
        startTime_ = dspTime;
    }
}

void AudioSource::Advance(double now) {
    if (state_ == State::Waiting) {
        if (now < startTime_ - kClockTolerance) return;
        state_ = State::Playing;
        advancedTo_ = std::min(startTime_, now);
    }
    if (state_ != State::Playing) return;
    position_ += (now - advancedTo_) * pitch_;
    advancedTo_ = now;
    const double length = clip_->length();
    if (position_ < length - kClockTolerance) return;
    if (loop_ && length > 0.0) {
        position_ = std::fmod(position_, length);
    } else {
        state_ = State::Stopped;
        position_ = 0.0;
    }
}

double AudioSource::Now() const { return gameObject().world().Service<AudioSystem>().dspTime(); }

void AudioSource::Register() {
    if (system_ != nullptr) return;
    system_ = &gameObject().world().Service<AudioSystem>();
    system_->Add(this);
}

}  // namespace kivo
