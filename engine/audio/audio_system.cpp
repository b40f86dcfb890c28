/*
 * Keeps one voice for each registered source and does two things a frame. In the ReadInput phase
 * it advances the sources to the current clock; in the Render phase it compares each source with
 * what the back-end was last told and sends at most one call for the difference. Several plays and
 * stops between the two phases thus reach the back-end as their final state.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"

namespace kivo {
namespace {

constexpr int kPhaseOrder = 100;

}  // namespace

AudioSystem::AudioSystem(World& world) : world_(world), backend_(std::make_unique<NullAudioBackend>()) {
    world.OnPhase(FramePhase::ReadInput, kPhaseOrder, [this] { AdvanceSources(); });
    world.OnPhase(FramePhase::Render, kPhaseOrder, [this] { SyncBackend(); });
}

AudioSystem::~AudioSystem() {
    // A source that outlives the system would otherwise call Remove on a destroyed object from its
    // destructor.
    for (Voice& voice : voices_) voice.source->system_ = nullptr;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // A null argument selects the silent back-end, so backend_ is never null and its callers need
    // no check.
    backend_ = backend != nullptr ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // A voice the new back-end has not heard of starts at the next sync where it plays.
    for (Voice& voice : voices_) voice.audible = false;
}

void AudioSystem::Add(AudioSource* source) {
    // The voice begins as not audible, so a source that is playing by the next sync gets a Start.
    voices_.push_back(Voice{source, nextVoiceId_++, false, source->playCount_, {}});
}

void AudioSystem::Remove(AudioSource* source) {
    auto found = std::find_if(voices_.begin(), voices_.end(), [source](const Voice& v) { return v.source == source; });
    if (found == voices_.end()) return;
    backend_->Release(found->id);
    voices_.erase(found);
}

void AudioSystem::AdvanceSources() {
    const double now = dspTime();
    for (Voice& voice : voices_) voice.source->Advance(now);
}

void AudioSystem::SyncBackend() {
    for (Voice& voice : voices_) Sync(voice);
}

void AudioSystem::Sync(Voice& voice) {
    const AudioSource& source = *voice.source;
    // A source waiting for a delayed start counts as silent here.
    const bool audible = source.state_ == AudioSource::State::Playing;
    const AudioVoiceSettings settings{source.volume_, source.pitch_, source.loop_};
    const bool requested = voice.playCount != source.playCount_;
    // The play count reveals a restart that the state alone hides: Stop then Play in one frame
    // raises it by 2, leaves the source playing, and yields one Start.
    if (audible && (requested || !voice.audible)) {
        backend_->Start(voice.id, source.clip_, settings, source.position_);
    } else if (!audible && voice.audible && requested) {
        // A clip that runs out stops without changing its play count, so it sends no Stop and its
        // tail can finish.
        backend_->Stop(voice.id);
    } else if (audible && settings != voice.settings) {
        backend_->Change(voice.id, settings);
    }
    voice.audible = audible;
    voice.playCount = source.playCount_;
    voice.settings = settings;
}

double AudioSettings::dspTime() { return World::Current().Service<AudioSystem>().dspTime(); }

}  // namespace kivo
