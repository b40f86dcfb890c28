/*
 * Renders a recipe into interleaved float samples. Each voice is synthesised as one mono signal,
 * panned and added into a mix of one double channel per output, which then runs through the
 * reverb, the master filters and the final scaling. Loops and one-shots differ throughout: a loop
 * keeps its full length, wraps voices past its end and warms up its filters, while a one-shot
 * without a set length is cut where it fades out. The peak is measured after all filtering,
 * because the filters change it.
 */
#include "tools/soundsynth/sound_renderer.h"

#include <algorithm>
#include <cmath>

#include "tools/soundsynth/sound_dsp.h"

namespace kivo {
namespace {

// Partials above this are left out of the waves: bright enough, never shrill.
constexpr double kPartialCeiling = 7000.0;
// A moving cutoff is re-tuned every few samples; finer steps are inaudible.
constexpr std::size_t kRetuneInterval = 8;
constexpr double kSampleRate = kSoundSampleRate;
constexpr double kTailFloorDb = -50.0;
constexpr double kEndFadeSeconds = 0.01;
// How long the master filters remember: the 20 Hz high-pass falls to -60 dB in about this.
constexpr double kMasterMemorySeconds = 0.1;

using Channel = std::vector<double>;

// Rounds up, so a time that ends between two samples keeps its last part.
std::size_t Frames(double seconds) { return static_cast<std::size_t>(std::ceil(seconds * kSampleRate)); }

// A rate with a whole number of cycles in the loop, so a steady voice meets itself at the seam.
double WholeCycles(double rate, double loopSeconds) {
    // A rate of 0 stays 0; the minimum of one cycle below would otherwise switch it on.
    if (rate <= 0.0) return 0.0;
    // In a 2 s loop 3.3 Hz makes 6.6 cycles, rounded to 7, so 3.5 Hz; 0.2 Hz makes 0.4 cycles and
    // is raised to one, 0.5 Hz.
    return std::max(1.0, std::round(rate * loopSeconds)) / loopSeconds;
}

// Level at t: a smooth rise over the attack, an exponential fall towards sustain, and after the
// duration a smooth fall to silence over the release.
double Envelope(const SoundVoice& voice, double t) {
    // Time stops at the duration, so the release falls from the level reached there, even inside
    // the attack: a voice held for half its attack releases from 0.5.
    const double held = std::min(t, voice.duration);
    double level = 1.0;
    if (held < voice.attack) {
        level = 0.5 - 0.5 * std::cos(kPi * held / voice.attack);
    } else if (voice.decay > 0.0) {
        level = voice.sustain + (1.0 - voice.sustain) * std::exp(-(held - voice.attack) / voice.decay);
    }
    if (t <= voice.duration) return level;
    if (voice.release <= 0.0) return 0.0;
    const double released = (t - voice.duration) / voice.release;
    return released >= 1.0 ? 0.0 : level * (0.5 + 0.5 * std::cos(kPi * released));
}

// Only ever lowers the level: a depth of 0.4 swings it between 0.6 and 1.0.
double Tremolo(const SoundVoice& voice, double rate, double t) {
    if (voice.tremoloDepth <= 0.0) return 1.0;
    return 1.0 - voice.tremoloDepth * (0.5 + 0.5 * std::sin(kTwoPi * rate * t));
}

// steady: a bed of a loop lasting loopSeconds (constant level, whole cycles of every rate).
Channel RenderTone(const SoundVoice& voice, std::size_t frames, bool steady, double loopSeconds) {
    double from = voice.frequency.from;
    double to = voice.frequency.to;
    double tremoloRate = voice.tremoloRate;
    double modulatorRatio = voice.fmRatio;
    if (steady) {
        // A bed does not glide: both ends take the rounded starting frequency, which makes the
        // glide factor below exactly 1.
        from = to = WholeCycles(from, loopSeconds);
        tremoloRate = WholeCycles(tremoloRate, loopSeconds);
        // Rounds the modulator's own frequency, then turns it back into a ratio. With a 100 Hz
        // carrier and a 1 s loop, 1.374 becomes 137 / 100 = 1.37.
        if (modulatorRatio > 0.0) modulatorRatio = WholeCycles(from * modulatorRatio, loopSeconds) / from;
    }
    // One table serves the whole voice, so it is picked for the higher end of the glide; one
    // picked for the lower end could hold partials that climb past the ceiling.
    const std::vector<float>& table = WaveTable(voice.wave, std::max(from, to), kPartialCeiling);
    const std::vector<float>& sine = WaveTable(SoundWave::Sine, 0.0, kPartialCeiling);
    // The same factor each sample makes the pitch move evenly in octaves: from 200 to 800 Hz it
    // passes 400 Hz halfway through the duration.
    const double glidePerSample = from == to ? 1.0 : std::pow(to / from, 1.0 / (voice.duration * kSampleRate));
    const bool modulated = modulatorRatio > 0.0 && voice.fmIndex > 0.0;

    Channel out(frames);
    double frequency = from;
    double phase = 0.0;
    double modulatorPhase = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double current = frequency;
        if (voice.vibratoDepth > 0.0) {
            // The depth counts semitones, 12 to a doubling. Only the copy is bent, so vibrato
            // never builds up in the gliding frequency.
            current *= std::exp2(voice.vibratoDepth / 12.0 * std::sin(kTwoPi * voice.vibratoRate * t));
        }
        double offset = 0.0;
        if (modulated) {
            const double index = voice.fmDecay > 0.0 ? voice.fmIndex * std::exp(-t / voice.fmDecay) : voice.fmIndex;
            // The index is in radians while phases count cycles, hence the division. The sum phase
            // + offset can leave [0, 1).
            offset = index * ReadWaveTable(sine, modulatorPhase) / kTwoPi;
        }
        const double level = steady ? 1.0 : Envelope(voice, t);
        out[i] = voice.gain * level * Tremolo(voice, tremoloRate, t) * ReadWaveTable(table, phase + offset);
        // Adding up the phase step by step keeps the wave continuous while the pitch moves, which
        // frequency times t would not; dropping whole cycles keeps it precise.
        phase += current / kSampleRate;
        phase -= std::floor(phase);
        modulatorPhase += current * modulatorRatio / kSampleRate;
        modulatorPhase -= std::floor(modulatorPhase);
        // The glide ends with the duration, so the release holds the final pitch.
        if (t < voice.duration) frequency *= glidePerSample;
    }
    return out;
}

// The random values a noise voice draws: fresh ones, or for a bed one loop's worth repeated,
// so the noise itself is periodic.
class NoiseDraws {
public:
    NoiseDraws(std::uint64_t seed, std::size_t period) : random_(seed), period_(period) {
        if (period_ == 0) return;
        table_.resize(3 * period_);
        for (float& value : table_) value = static_cast<float>(random_.Uniform());
    }

    // Three uniform values in [0, 1) for sample i.
    std::array<double, 3> At(std::size_t i) {
        // The index is ignored here, so samples must be asked for once each and in order. A braced
        // list is evaluated left to right, which keeps the draws repeatable for a seed.
        if (period_ == 0) return {random_.Uniform(), random_.Uniform(), random_.Uniform()};
        const std::size_t base = 3 * (i % period_);
        return {table_[base], table_[base + 1], table_[base + 2]};
    }

private:
    SoundRandom random_;
    std::size_t period_;
    std::vector<float> table_;
};

// steady: a bed of a loop of frames samples, run through once to settle its filters.
Channel RenderNoise(const SoundVoice& voice, std::size_t frames, bool steady, double loopSeconds) {
    const double wobbleRate = steady ? WholeCycles(voice.wobbleRate, loopSeconds) : voice.wobbleRate;
    const double tremoloRate = steady ? WholeCycles(voice.tremoloRate, loopSeconds) : voice.tremoloRate;
    const double grainDecay = std::exp(-1.0 / (voice.grainLength * kSampleRate));
    const double grainChance = voice.grainRate / kSampleRate;
    const std::size_t period = steady ? frames : 0;
    // A bed runs two laps over the same draws; the first only brings the filters and the grain
    // level to where the loop's end leaves them.
    const std::size_t run = steady ? 2 * frames : frames;

    NoiseDraws draws(voice.seed, period);
    PinkFilter pink;
    BrownFilter brown;
    StateVariableFilter filter;
    double grain = 0.0;
    Channel out(frames);
    for (std::size_t i = 0; i < run; ++i) {
        const std::size_t at = steady ? i % period : i;
        const double t = static_cast<double>(at) / kSampleRate;
        // All three values are drawn even without grains, so switching grains on leaves the white
        // noise of a seed unchanged.
        const auto [noise, roll, grainLevel] = draws.At(i);
        const double white = 2.0 * noise - 1.0;
        double x = white;
        if (voice.color == NoiseColor::Pink) x = pink.Process(white);
        if (voice.color == NoiseColor::Brown) x = brown.Process(white);
        if (voice.grainRate > 0.0) {
            // A new grain peaks between 0.4 and 1.0, and a softer one never cuts down a louder one
            // still ringing.
            if (roll < grainChance) grain = std::max(grain, 0.4 + 0.6 * grainLevel);
            x *= grain;
            grain *= grainDecay;
        }
        if (voice.filter != NoiseFilter::None) {
            // Position 0 always passes this test, so the filter is tuned before it processes its
            // first sample.
            if (at % kRetuneInterval == 0) {
                const double progress = std::min(t / voice.duration, 1.0);
                // The sweep is even in octaves, 1600 to 400 Hz passing 800 halfway, and the
                // clamped progress holds the last cutoff through the release.
                double cutoff = voice.cutoff.from * std::pow(voice.cutoff.to / voice.cutoff.from, progress);
                if (voice.wobbleDepth > 0.0) cutoff *= std::exp2(voice.wobbleDepth * std::sin(kTwoPi * wobbleRate * t));
                filter.Tune(cutoff, voice.resonance);
            }
            x = filter.Process(x, voice.filter);
        }
        if (steady && i < period) continue;
        const double level = steady ? 1.0 : Envelope(voice, t);
        out[at] = voice.gain * level * Tremolo(voice, tremoloRate, t) * x;
    }
    return out;
}

// Equal-power panning.
std::array<double, 2> PanGains(int channels, double pan) {
    if (channels == 1) return {1.0, 0.0};
    // Pan -1 gives angle 0 and the gains 1 and 0; pan 0 gives about 0.707 on both sides. The
    // squares add up to 1 at every position.
    const double angle = (pan + 1.0) * kPi / 4.0;
    return {std::cos(angle), std::sin(angle)};
}

void MixVoice(const SoundRecipe& recipe, const SoundVoice& original, std::vector<Channel>& mix) {
    const std::size_t frames = mix[0].size();
    const double seconds = static_cast<double>(frames) / kSampleRate;
    const bool steady = original.spansSound && recipe.loop;
    SoundVoice voice = original;
    // Stretches the voice so its release ends with the sound: in 3 s, starting at 0.5 with a
    // release of 0.5, it lasts 2 s. The minimum keeps the duration usable as a divisor.
    if (voice.spansSound && !recipe.loop) voice.duration = std::max(seconds - voice.at - voice.release, 0.001);
    const std::size_t length = steady ? frames : Frames(voice.duration + voice.release);
    const Channel signal = voice.kind == VoiceKind::Tone ? RenderTone(voice, length, steady, seconds)
                                                         : RenderNoise(voice, length, steady, seconds);
    const auto start = steady ? 0 : static_cast<std::size_t>(std::llround(voice.at * kSampleRate));
    const std::array<double, 2> gains = PanGains(recipe.channels, voice.pan);
    for (std::size_t i = 0; i < signal.size(); ++i) {
        std::size_t at = start + i;
        if (at >= frames) {
            if (!recipe.loop) break;
            // With 100 frames, sample 15 of a voice starting at 90 lands on 105 and wraps to 5. A
            // voice longer than the loop laps it and adds to itself.
            at %= frames;
        }
        for (std::size_t channel = 0; channel < mix.size(); ++channel) mix[channel][at] += gains[channel] * signal[i];
    }
}

// Runs process over every sample, after warmUps passes whose output is dropped: round a loop,
// until what is left of its start-up lies below hearing, so its state at the start of the kept
// pass is the state its end leaves.
template <class Process>
void RunThrough(std::size_t frames, int warmUps, Process process) {
    for (int pass = 0; pass <= warmUps; ++pass) {
        for (std::size_t i = 0; i < frames; ++i) process(i, pass == warmUps);
    }
}

// Passes round a loop for a memory of memorySeconds to fade out.
int WarmUpPasses(const SoundRecipe& recipe, std::size_t frames, double memorySeconds) {
    if (!recipe.loop) return 0;
    const double loopSeconds = static_cast<double>(frames) / kSampleRate;
    // A memory of 1.2 s round a 0.5 s loop takes 3 passes.
    return std::max(1, static_cast<int>(std::ceil(memorySeconds / loopSeconds)));
}

void ApplyReverb(const SoundRecipe& recipe, std::vector<Channel>& mix) {
    Reverb reverb(recipe.reverbSize);
    // The wet signal is kept apart because each warm-up pass must read the same dry mix.
    std::vector<Channel> wet(mix.size(), Channel(mix[0].size()));
    RunThrough(mix[0].size(), WarmUpPasses(recipe, mix[0].size(), reverb.TailSeconds()), [&](std::size_t i, bool keep) {
        double input = 0.0;
        for (const Channel& channel : mix) input += channel[i];
        const std::array<double, 2> out = reverb.Process(input / static_cast<double>(mix.size()));
        if (!keep) return;
        for (std::size_t channel = 0; channel < mix.size(); ++channel) wet[channel][i] = out[channel];
    });
    for (std::size_t channel = 0; channel < mix.size(); ++channel) {
        for (std::size_t i = 0; i < mix[channel].size(); ++i) {
            mix[channel][i] = (1.0 - recipe.reverbMix) * mix[channel][i] + recipe.reverbMix * wet[channel][i];
        }
    }
}

void ApplyMasterFilters(const SoundRecipe& recipe, std::vector<Channel>& mix) {
    for (Channel& channel : mix) {
        StateVariableFilter lowpass;
        lowpass.Tune(recipe.lowpass, std::sqrt(0.5));
        DcBlocker dcBlocker;
        // Written to a second buffer, so that warm-up passes do not filter samples twice.
        Channel out(channel.size());
        RunThrough(channel.size(), WarmUpPasses(recipe, channel.size(), kMasterMemorySeconds), [&](std::size_t i, bool keep) {
            const double filtered = dcBlocker.Process(lowpass.Process(channel[i], NoiseFilter::Lowpass));
            if (keep) out[i] = filtered;
        });
        channel = std::move(out);
    }
}

// A set length wins; otherwise the sound lasts until its latest voice ends, plus the reverb's
// tail.
std::size_t SoundFrames(const SoundRecipe& recipe) {
    if (recipe.length > 0.0) return static_cast<std::size_t>(std::llround(recipe.length * kSampleRate));
    double end = 0.0;
    for (const SoundVoice& voice : recipe.voices) end = std::max(end, voice.End());
    if (recipe.reverbMix > 0.0) end += Reverb(recipe.reverbSize).TailSeconds();
    // A little room for the master filters to settle.
    return Frames(end + 0.01);
}

// Up to the last sample within kTailFloorDb of the peak, and a short fade after it: a reverb's
// tail would otherwise make every sound seconds long.
std::size_t AudibleFrames(const std::vector<Channel>& mix, double peak) {
    // At -50 dB the threshold is about 0.0032 of the peak.
    const double floor = peak * std::pow(10.0, kTailFloorDb / 20.0);
    std::size_t last = 0;
    for (const Channel& channel : mix) {
        // Searches backwards and stops at the end already found, so a later channel can only
        // extend it.
        for (std::size_t i = channel.size(); i > last; --i) {
            if (std::abs(channel[i - 1]) > floor) {
                last = i;
                break;
            }
        }
    }
    return std::min(mix[0].size(), last + Frames(kEndFadeSeconds));
}

void FadeOutEnd(std::vector<Channel>& mix, std::size_t frames) {
    const std::size_t fade = std::min(frames, Frames(kEndFadeSeconds));
    for (Channel& channel : mix) {
        for (std::size_t i = 0; i < fade; ++i) {
            // With a fade of 4 samples the gains are about 0.85, 0.5, 0.15 and 0, so the last kept
            // sample is silent.
            channel[frames - fade + i] *= 0.5 + 0.5 * std::cos(kPi * static_cast<double>(i + 1) / static_cast<double>(fade));
        }
    }
}

}  // namespace

double RenderedSound::Peak() const {
    double peak = 0.0;
    for (float sample : samples) peak = std::max(peak, static_cast<double>(std::abs(sample)));
    return peak;
}

RenderedSound RenderSound(const SoundRecipe& recipe) {
    // At least one frame, since later steps divide by the loop's length and index into the mix.
    const std::size_t frames = std::max<std::size_t>(SoundFrames(recipe), 1);
    std::vector<Channel> mix(static_cast<std::size_t>(recipe.channels), Channel(frames, 0.0));
    for (const SoundVoice& voice : recipe.voices) MixVoice(recipe, voice, mix);
    if (recipe.reverbMix > 0.0) ApplyReverb(recipe, mix);
    ApplyMasterFilters(recipe, mix);

    double peak = 0.0;
    for (const Channel& channel : mix) {
        for (double sample : channel) peak = std::max(peak, std::abs(sample));
    }
    double scale = std::pow(10.0, recipe.volumeDb.value_or(0.0) / 20.0);
    // Without a set volume the peak is brought to peakDb: a peak of 0.25 and -6 dB give 0.501 /
    // 0.25, about 2. A silent mix gets 0 instead of a division by zero.
    if (!recipe.volumeDb) scale = peak > 0.0 ? std::pow(10.0, recipe.peakDb / 20.0) / peak : 0.0;
    // Trimming a loop would break its seam, and a set length is a promise, so only free-length
    // sounds are cut.
    const std::size_t kept = recipe.loop || recipe.length > 0.0 ? frames : AudibleFrames(mix, peak);
    if (kept < frames) FadeOutEnd(mix, kept);
    RenderedSound sound;
    sound.channels = recipe.channels;
    sound.samples.resize(kept * mix.size());
    for (std::size_t i = 0; i < kept; ++i) {
        for (std::size_t channel = 0; channel < mix.size(); ++channel) {
            sound.samples[i * mix.size() + channel] = static_cast<float>(scale * mix[channel][i]);
        }
    }
    return sound;
}

}  // namespace kivo
