/*
 * Plays each voice through its own OpenAL source, fed from 16-bit buffers that voices with the
 * same clip share. Start finds or makes the source, gets the clip's buffer, attaches it, applies
 * the settings and plays; Stop, Change and Release do nothing for a voice that has no source. The
 * two maps work together: sources_ records which buffer each source holds, so a dead clip's buffer
 * can be detached before it is deleted. The voice calls make this back-end's context current
 * first, and the private helpers rely on that.
 */
#define AL_ALEXT_PROTOTYPES
#include "engine/audio/openal/openal_audio_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
// The loopback device of OpenAL Soft; the web's OpenAL has none.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <vector>

#include "engine/audio/null_audio_backend.h"
#include "engine/core/log.h"

namespace kivo {
namespace {

// Sixteen-bit buffers play on every OpenAL, the web's included.
std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples) {
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float sample) {
        // Clamping comes first, since a sample beyond full scale would not fit in 16 bits: 1.5
        // becomes 32767, -1.0 becomes -32767.
        return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
    });
    return pcm;
}

// The sample frame to start at; -1 when a clip that does not loop is already over.
ALint StartFrame(const AudioClip& clip, bool loop, double offsetSeconds) {
    const auto frames = static_cast<std::int64_t>(clip.samples());
    // This also keeps the modulo below from dividing by zero.
    if (frames == 0) return -1;
    // A negative offset starts at frame 0. With 44100 frames at 44100 Hz, 2.5 seconds gives frame
    // 110250: a loop wraps it to 22050, a clip that plays once is over.
    auto frame = static_cast<std::int64_t>(std::floor(std::max(offsetSeconds, 0.0) * clip.frequency()));
    if (loop) frame %= frames;
    return frame < frames ? static_cast<ALint>(frame) : -1;
}

// While it lives, standard error goes nowhere: the sound drivers that OpenAL tries print
// screens of their own failures, and the one line the game logs says what matters.
class QuietStandardError {
public:
    QuietStandardError() : saved_(dup(STDERR_FILENO)) {
        const int nowhere = open("/dev/null", O_WRONLY);
        if (saved_ < 0 || nowhere < 0) return;
        // Text still buffered belongs to the real standard error, so it is flushed before the
        // switch.
        std::fflush(stderr);
        dup2(nowhere, STDERR_FILENO);
        close(nowhere);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        // Flushed while still redirected, so that leftover driver text does not appear after the
        // restore.
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenAlAudioBackend::OpenDevice(const char* deviceName) {
    const std::string which = deviceName != nullptr ? std::string("\"").append(deviceName).append("\"") : "the default device";
    ALCdevice* device = nullptr;
    {
        // The inner scope restores standard error before the warnings below are logged.
        const QuietStandardError quiet;
        device = alcOpenDevice(deviceName);
    }
    if (device == nullptr) {
        Log::Warning("No sound device: OpenAL could not open " + which + "; the game runs without sound.");
        return std::make_unique<NullAudioBackend>();
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr) {
        // No back-end owns the device yet, so it is closed here.
        alcCloseDevice(device);
        Log::Warning("No sound: OpenAL could not start on " + which + "; the game runs without sound.");
        return std::make_unique<NullAudioBackend>();
    }
    // The constructor is private, which std::make_unique could not call.
    return std::unique_ptr<AudioBackend>(new OpenAlAudioBackend(device, context, false));
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::OpenLoopback([[maybe_unused]] int frequency) {
#ifndef ALC_SOFT_loopback
    return nullptr;
#else
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) return nullptr;
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (device == nullptr) return nullptr;
    // Key and value pairs, ended by a zero.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, frequency, 0};
    // An unsupported format and a failed creation both give a null context, so one cleanup serves
    // both.
    ALCcontext* context = alcIsRenderFormatSupportedSOFT(device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) == ALC_TRUE
                              ? alcCreateContext(device, attributes)
                              : nullptr;
    if (context == nullptr) {
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(device, context, true));
#endif
}

// Takes over the device and the context; the destructor releases both.
OpenAlAudioBackend::OpenAlAudioBackend(ALCdevice* device, ALCcontext* context, bool loopback)
    : device_(device), context_(context), loopback_(loopback) {
    MakeCurrent();
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    // Order matters: sources go before the buffers attached to them, the context is no longer
    // current when destroyed, and the device closes last, once it has no context.
    MakeCurrent();
    for (auto& [voice, source] : sources_) alDeleteSources(1, &source.source);
    for (auto& [clip, entry] : buffers_) alDeleteBuffers(1, &entry.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

// Several back-ends may live at once (tests); OpenAL talks to one context at a time.
void OpenAlAudioBackend::MakeCurrent() {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

void OpenAlAudioBackend::Start(AudioVoiceId voice, const std::shared_ptr<const AudioClip>& clip,
                               const AudioVoiceSettings& settings, double offsetSeconds) {
    MakeCurrent();
    // The reference stays valid through BufferFor, which may clear the buffer field of entries in
    // sources_ but neither adds nor removes any.
    VoiceSource& voiceSource = SourceFor(voice);
    // OpenAL refuses a new buffer on a playing or paused source. Stopping also silences the voice
    // when the new clip is null or cannot play.
    alSourceStop(voiceSource.source);
    const ALuint buffer = clip != nullptr ? BufferFor(clip) : 0;
    alSourcei(voiceSource.source, AL_BUFFER, static_cast<ALint>(buffer));
    voiceSource.buffer = buffer;
    if (buffer == 0) return;
    const ALint frame = StartFrame(*clip, settings.loop, offsetSeconds);
    // The voice stays stopped, with the clip's buffer attached.
    if (frame < 0) return;
    Apply(voiceSource.source, settings);
    // Set before playing, the offset takes effect when the source starts.
    alSourcei(voiceSource.source, AL_SAMPLE_OFFSET, frame);
    alSourcePlay(voiceSource.source);
}

void OpenAlAudioBackend::Stop(AudioVoiceId voice) {
    MakeCurrent();
    if (auto found = sources_.find(voice); found != sources_.end()) alSourceStop(found->second.source);
}

void OpenAlAudioBackend::Change(AudioVoiceId voice, const AudioVoiceSettings& settings) {
    MakeCurrent();
    if (auto found = sources_.find(voice); found != sources_.end()) Apply(found->second.source, settings);
}

void OpenAlAudioBackend::Release(AudioVoiceId voice) {
    MakeCurrent();
    auto found = sources_.find(voice);
    if (found == sources_.end()) return;
    // Only the source goes; the clip's buffer stays in buffers_ for other voices.
    alDeleteSources(1, &found->second.source);
    sources_.erase(found);
}

void OpenAlAudioBackend::RenderSamples([[maybe_unused]] std::span<float> interleavedStereo) {
    if (!loopback_) return;
#ifdef ALC_SOFT_loopback
    MakeCurrent();
    // OpenAL counts frames, not floats: a span of 512 floats asks for 256.
    alcRenderSamplesSOFT(device_, interleavedStereo.data(), static_cast<ALCsizei>(interleavedStereo.size() / 2));
#endif
}

void OpenAlAudioBackend::Apply(unsigned int source, const AudioVoiceSettings& settings) {
    alSourcef(source, AL_GAIN, settings.gain);
    alSourcef(source, AL_PITCH, settings.pitch);
    alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
}

OpenAlAudioBackend::VoiceSource& OpenAlAudioBackend::SourceFor(AudioVoiceId voice) {
    auto found = sources_.find(voice);
    if (found != sources_.end()) return found->second;
    ALuint source = 0;
    alGenSources(1, &source);
    // Flat sound: at the listener, never attenuated or panned.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    return sources_.emplace(voice, VoiceSource{source, 0}).first->second;
}

unsigned int OpenAlAudioBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    // Must come before the lookup: the map is keyed by address, and a new clip may sit where a
    // dead one was and would get its old sound.
    ForgetDeadClips();
    auto found = buffers_.find(clip.get());
    if (found != buffers_.end()) return found->second.buffer;
    if (clip->channels() != 1 && clip->channels() != 2) {
        Log::Warning("The sound \"" + clip->name() + "\" has " + std::to_string(clip->channels()) +
                     " channels; only mono and stereo play.");
        return 0;
    }
    // Failures are not cached, so each Start with such a clip comes through these checks again.
    if (clip->samples() == 0 || clip->frequency() <= 0) return 0;
    const std::vector<std::int16_t> pcm = ToPcm16(clip->data());
    alGetError();  // start from a clean error state
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // OpenAL copies the samples, so pcm may go when this method returns.
    alBufferData(buffer, clip->channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->frequency());
    // OpenAL keeps the first error until it is read, so one check covers both generating and
    // filling the buffer.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::Warning("OpenAL refused the sound \"" + clip->name() + "\"; it stays silent.");
        return 0;
    }
    // The entry holds the clip weakly; a shared pointer here would keep every played clip alive.
    buffers_.emplace(clip.get(), ClipBuffer{clip, buffer});
    return buffer;
}

// A buffer goes with its clip; sources still holding it let go first, as OpenAL requires.
void OpenAlAudioBackend::ForgetDeadClips() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (!it->second.clip.expired()) {
            ++it;
            continue;
        }
        for (auto& [voice, source] : sources_) {
            // Several voices may hold the same buffer, so the search goes through all sources.
            if (source.buffer != it->second.buffer) continue;
            alSourceStop(source.source);
            alSourcei(source.source, AL_BUFFER, 0);
            source.buffer = 0;
        }
        alDeleteBuffers(1, &it->second.buffer);
        // Erasing yields the next entry, so the iterator advances by hand only for clips that
        // live.
        it = buffers_.erase(it);
    }
}

}  // namespace kivo
