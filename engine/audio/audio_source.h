#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace kivo {

class AudioSystem;

// Plays one clip at a time. Its state (playing, position, delayed start) advances in game
// time at the start of every frame, so a clip counts as playing for exactly its length
// divided by the pitch, with or without a sound device; the back-end only follows it.
class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    explicit AudioSource(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {}
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // A new clip stops the one that was playing.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to [0, 1]
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);  // clamped to [0, kMaxPitch]; 2 plays twice as fast
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    // Play whenever the source becomes active and enabled (a template's choice, off by default).
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }

    // From the start of the clip, now; a clip that is playing starts over.
    void Play();
    // From the start of the clip, delay seconds of game time from now.
    void PlayDelayed(float delay);
    // From the start of the clip when the audio clock (AudioSettings::dspTime) reaches dspTime.
    void PlayScheduled(double dspTime);
    void Stop();

    // Playing, or waiting for a delayed or scheduled start (so "play unless playing" does not
    // push a pending start back).
    bool isPlaying() const { return state_ != State::Stopped; }
    // Seconds into the clip; 0 while stopped or waiting.
    float time() const { return static_cast<float>(position_); }

    static constexpr float kMaxPitch = 3.0f;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    enum class State { Stopped, Waiting, Playing };

    void StartAt(double dspTime);
    void Advance(double now);
    double Now() const;
    void Register();

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = false;

    State state_ = State::Stopped;
    double startTime_ = 0.0;     // audio clock at which a waiting start begins
    double position_ = 0.0;      // seconds into the clip
    double advancedTo_ = 0.0;    // audio clock up to which position_ is counted
    std::uint32_t playCount_ = 0;  // changes with every play and stop request
    AudioSystem* system_ = nullptr;
};

}  // namespace kivo
