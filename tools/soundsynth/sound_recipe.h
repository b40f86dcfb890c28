#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace kivo {

// The loudest a recipe may be, leaving the encoder room below -6 dBFS.
inline constexpr double kMaxSoundPeakDb = -7.0;

enum class SoundWave { Sine, Triangle, Square, Saw };
enum class NoiseColor { White, Pink, Brown };
enum class NoiseFilter { None, Lowpass, Highpass, Bandpass };
enum class VoiceKind { Tone, Noise };

// A value that moves from `from` to `to` over a voice's duration, exponentially (pitches and
// cutoffs are heard on a log scale).
struct Glide {
    double from = 0.0;
    double to = 0.0;

    bool Constant() const { return from == to; }
};

// One sounding event: a tone or a filtered noise under an envelope. Times in seconds.
struct SoundVoice {
    VoiceKind kind = VoiceKind::Tone;
    double at = 0.0;
    double duration = 0.1;  // until the release begins
    bool spansSound = false;  // the whole sound; in a loop a steady bed that joins seamlessly
    double attack = 0.002;
    double decay = 0.0;  // time constant of the fall towards sustain; 0: no fall
    double sustain = 1.0;
    double release = 0.02;
    double gain = 1.0;
    double pan = 0.0;  // -1 left … 1 right
    double tremoloRate = 0.0;
    double tremoloDepth = 0.0;  // 0 … 1

    SoundWave wave = SoundWave::Sine;
    Glide frequency{440.0, 440.0};
    double fmRatio = 0.0;  // modulator frequency over the tone's; 0: no modulation
    double fmIndex = 0.0;
    double fmDecay = 0.0;  // time constant of the index; 0: steady
    double vibratoRate = 0.0;
    double vibratoDepth = 0.0;  // semitones

    NoiseColor color = NoiseColor::White;
    NoiseFilter filter = NoiseFilter::None;
    Glide cutoff{1000.0, 1000.0};
    double resonance = 0.707;
    double wobbleRate = 0.0;
    double wobbleDepth = 0.0;  // octaves the cutoff swings either way
    double grainRate = 0.0;  // crackle: grains per second; 0: smooth noise
    double grainLength = 0.01;
    std::uint64_t seed = 0;

    double End() const { return at + duration + release; }
};

struct SoundRecipe {
    std::string address;
    std::string kind;
    double length = 0.0;  // seconds; 0: until the last voice has died away
    bool loop = false;
    int channels = 1;
    double peakDb = -9.0;  // scaled so its loudest sample is here …
    std::optional<double> volumeDb;  // … unless it is played at this fixed gain (sounds that must match)
    double lowpass = 8000.0;
    double reverbSize = 0.0;
    double reverbMix = 0.0;
    std::vector<SoundVoice> voices;
};

// Reads a recipe file and the files it includes (relative to its folder). Errors name the file
// and line: "content/sounds/effects/bead_0.sound:4: unknown parameter 'gian'".
Result<SoundRecipe> ReadSoundRecipe(const std::string& path);
// The same from text; name is used in error messages, includes are looked up in folder.
Result<SoundRecipe> ParseSoundRecipe(std::string_view text, const std::string& name, const std::string& folder);

// The frequency of a pitch written as Hz ("440"), a note ("A4", "C#5", "Bb3") or a degree of the
// major pentatonic scale on key ("d0" is the key, "d5" an octave up, "d-1" the sixth below).
// Fails on anything else.
Result<double> ParsePitch(std::string_view text, double keyFrequency);

}  // namespace kivo
