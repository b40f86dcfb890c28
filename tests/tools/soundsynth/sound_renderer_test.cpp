#include "tools/soundsynth/sound_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/soundsynth/sound_dsp.h"

namespace kivo {
namespace {

SoundRecipe Recipe(const std::string& body, const std::string& kind = "clip") {
    Result<SoundRecipe> recipe = ParseSoundRecipe("address Sounds/test\nkind " + kind + "\n" + body, "test.sound", ".");
    EXPECT_TRUE(recipe.Ok()) << recipe.error;
    return recipe.value;
}

float Sample(const RenderedSound& sound, std::size_t frame, int channel = 0) {
    return sound.samples[frame * static_cast<std::size_t>(sound.channels) + static_cast<std::size_t>(channel)];
}

double Rms(const RenderedSound& sound, double from, double to, int channel = 0) {
    const auto first = static_cast<std::size_t>(from * kSoundSampleRate);
    const auto last = std::min(sound.frames(), static_cast<std::size_t>(to * kSoundSampleRate));
    double energy = 0.0;
    for (std::size_t i = first; i < last; ++i) energy += Sample(sound, i, channel) * Sample(sound, i, channel);
    return std::sqrt(energy / static_cast<double>(last - first));
}

// Upward zero crossings per second over [from, to): the frequency of a plain tone.
double Frequency(const RenderedSound& sound, double from, double to) {
    int crossings = 0;
    const auto first = static_cast<std::size_t>(from * kSoundSampleRate);
    const auto last = static_cast<std::size_t>(to * kSoundSampleRate);
    for (std::size_t i = first + 1; i < last; ++i) crossings += Sample(sound, i - 1) < 0.0f && Sample(sound, i) >= 0.0f;
    return crossings / (to - from);
}

// The largest step between neighbouring samples of the loop played round, over the frames
// [from, to) after its start (negative: before its end).
float LargestStepAround(const RenderedSound& sound, int channel, long from, long to) {
    const auto frames = static_cast<long>(sound.frames());
    const auto at = [&](long i) { return Sample(sound, static_cast<std::size_t>((i + frames) % frames), channel); };
    float largest = 0.0f;
    for (long i = from + 1; i < to; ++i) largest = std::max(largest, std::abs(at(i) - at(i - 1)));
    return largest;
}

TEST(SoundRenderer, ALoopMeetsItselfAtTheSeam) {
    // Filtered, wobbling noise, a drone that does not fit the loop a whole number of times, a
    // note running past the end and a reverb: each would leave a step at the seam if not joined.
    const RenderedSound sound = RenderSound(Recipe(
        "channels 2\nlength 0.5\nloop\nreverb 0.6 0.4\n"
        "noise color brown dur full filter lowpass cutoff 300 wobble 3 wobdepth 0.5 tremolo 2 tremdepth 0.5\n"
        "tone dur full freq 97.3 gain 0.3\n"
        "tone at 0.45 freq 220 dur 0.2 release 0.1 gain 0.5\n",
        "loopingSound"));
    ASSERT_EQ(sound.frames(), 22050u);
    // The master filters would smear a step over a few samples, so the seam's neighbourhood is
    // compared with the stretches beyond it.
    for (int channel = 0; channel < 2; ++channel) {
        const float seam = LargestStepAround(sound, channel, -20, 20);
        const float beyond = std::max(LargestStepAround(sound, channel, -2000, -20), LargestStepAround(sound, channel, 20, 2000));
        EXPECT_LE(seam, 1.2f * beyond) << "channel " << channel;
    }
}

TEST(SoundRenderer, AVoiceRunningPastTheEndOfALoopGoesOnAtItsStart) {
    const RenderedSound sound = RenderSound(Recipe("length 1\nloop\ntone at 0.8 freq 300 dur 0.35 release 0.02\n"));
    ASSERT_EQ(sound.frames(), 44100u);
    EXPECT_GT(Rms(sound, 0.0, 0.14), 0.1);
    EXPECT_LT(Rms(sound, 0.2, 0.75), 1e-4);
    EXPECT_GT(Rms(sound, 0.85, 1.0), 0.1);
}

TEST(SoundRenderer, AnEffectLastsUntilItHasDiedAwayAndStartsAndEndsInSilence) {
    const RenderedSound dry = RenderSound(Recipe("tone freq 500 dur 0.1 release 0.05\n"));
    EXPECT_NEAR(static_cast<double>(dry.frames()) / kSoundSampleRate, 0.16, 0.01);
    EXPECT_EQ(Sample(dry, 0), 0.0f);
    EXPECT_LT(std::abs(Sample(dry, dry.frames() - 1)), 1e-4);

    // A reverb rings on, but not for the seconds it takes to fall by 60 dB.
    const RenderedSound wet = RenderSound(Recipe("reverb 0.5 0.3\ntone freq 500 dur 0.1 release 0.05\n"));
    const double seconds = static_cast<double>(wet.frames()) / kSoundSampleRate;
    EXPECT_GT(seconds, 0.3);
    EXPECT_LT(seconds, 1.5);
    EXPECT_LT(std::abs(Sample(wet, wet.frames() - 1)), 1e-4);
}

TEST(SoundRenderer, TheLoudestSampleIsAtTheRecipesPeakUnlessItsVolumeIsFixed) {
    const std::string voices = "tone freq 300 dur 0.1\nnoise dur 0.1 filter lowpass cutoff 2000 gain 0.5\n";
    EXPECT_NEAR(RenderSound(Recipe("peak -12\n" + voices)).Peak(), std::pow(10.0, -12.0 / 20.0), 1e-6);
    const double quiet = RenderSound(Recipe("volume -12\n" + voices)).Peak();
    const double loud = RenderSound(Recipe("volume -6\n" + voices)).Peak();
    EXPECT_NEAR(loud / quiet, std::pow(10.0, 6.0 / 20.0), 1e-6);
}

TEST(SoundRenderer, PanPlacesAVoiceBetweenTheChannels) {
    const RenderedSound left = RenderSound(Recipe("channels 2\ntone freq 300 dur 0.2 pan -1\n"));
    EXPECT_GT(Rms(left, 0.0, 0.2, 0), 0.1);
    EXPECT_LT(Rms(left, 0.0, 0.2, 1), 1e-6);
    const RenderedSound centre = RenderSound(Recipe("channels 2\ntone freq 300 dur 0.2\n"));
    EXPECT_NEAR(Rms(centre, 0.0, 0.2, 0), Rms(centre, 0.0, 0.2, 1), 1e-6);
}

TEST(SoundRenderer, TonesSoundAtTheirPitchAndGlidesEndAtTheirTarget) {
    const RenderedSound steady = RenderSound(Recipe("key 220\ntone freq d5 dur 1 wave triangle\n"));
    EXPECT_NEAR(Frequency(steady, 0.1, 0.9), 440.0, 3.0);
    const RenderedSound glide = RenderSound(Recipe("tone freq 200>800 dur 1 release 0.5\n"));
    EXPECT_NEAR(Frequency(glide, 0.0, 0.1), 214.0, 12.0);
    EXPECT_NEAR(Frequency(glide, 1.05, 1.45), 800.0, 6.0);
}

TEST(SoundRenderer, TheSameRecipeAlwaysRendersTheSameSamples) {
    const std::string body =
        "channels 2\nlength 1\nloop\nreverb 0.4 0.2\nnoise color pink dur full filter bandpass cutoff 900 grains 30\n"
        "tone freq 400 dur 0.05 scatter 12 pick 400,500,600 panvar 1\n";
    EXPECT_EQ(RenderSound(Recipe(body)).samples, RenderSound(Recipe(body)).samples);
}

}  // namespace
}  // namespace kivo
