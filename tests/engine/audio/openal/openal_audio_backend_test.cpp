/*
 * Checks the OpenAL back end by listening to it: a loopback device renders into memory on request,
 * and the tests compare the loudest sample with a silence threshold. Output time moves only when
 * samples are rendered, so calls to Peak both measure and skip ahead, and their order and lengths
 * decide which part of a clip is heard. Most tests drive voices directly by number; one goes
 * through AudioSystem and an AudioSource, and the last covers a sound device that cannot be
 * opened.
 */
#include "engine/audio/openal/openal_audio_backend.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/log.h"

namespace kivo {
namespace {

constexpr int kRate = 48000;
// Peaks below this count as silent; the tone itself peaks at 0.5 before mixing, far above it.
constexpr float kSilence = 1e-4f;

// A 440 Hz tone of the given length, after as many seconds of silence.
std::shared_ptr<const AudioClip> Tone(double seconds, double silenceFirst = 0.0) {
    const int silent = static_cast<int>(silenceFirst * kRate);
    const int total = silent + static_cast<int>(seconds * kRate);
    std::vector<float> samples(static_cast<std::size_t>(total), 0.0f);
    for (int i = silent; i < total; ++i) {
        // The phase counts from the end of the silence, so the tone starts at zero without a jump.
        samples[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * (i - silent) / kRate));
    }
    return std::make_shared<AudioClip>("tone", kRate, 1, std::move(samples));
}

class OpenAlAudioBackendTest : public ::testing::Test {
protected:
    // A constructor cannot use ASSERT, so the tests check backend for null themselves before they
    // use it.
    OpenAlAudioBackendTest() : backend(OpenAlAudioBackend::OpenLoopback(kRate)) {}

    // The loudest sample of the next stretch of output.
    float Peak(double seconds) {
        // Two floats per output frame, one for each stereo channel: 0.05 s at 48000 Hz is 4800
        // floats.
        std::vector<float> out(static_cast<std::size_t>(seconds * kRate) * 2);
        backend->RenderSamples(out);
        float peak = 0.0f;
        for (float sample : out) peak = std::max(peak, std::abs(sample));
        return peak;
    }

    std::unique_ptr<OpenAlAudioBackend> backend;
};

TEST_F(OpenAlAudioBackendTest, AStartedVoiceSoundsAndStopSilencesIt) {
    ASSERT_NE(backend, nullptr);
    EXPECT_LT(Peak(0.02), kSilence);
    backend->Start(1, Tone(1.0), {}, 0.0);
    EXPECT_GT(Peak(0.05), 0.2f);
    backend->Stop(1);
    Peak(0.01);  // the mixer's short fade-out
    EXPECT_LT(Peak(0.05), kSilence);
}

TEST_F(OpenAlAudioBackendTest, GainScalesTheVoice) {
    ASSERT_NE(backend, nullptr);
    const auto clip = Tone(1.0);
    backend->Start(1, clip, {}, 0.0);
    // The result is dropped on purpose: this only moves the output past the start, so that the
    // level has settled before it is measured. The same is done after the change of gain.
    Peak(0.02);
    const float full = Peak(0.05);
    backend->Change(1, AudioVoiceSettings{0.5f, 1.0f, false});
    Peak(0.02);
    // Comparing the two peaks as a ratio cancels whatever scaling the mixer applies to a mono
    // voice.
    EXPECT_NEAR(Peak(0.05) / full, 0.5f, 0.05f);
}

TEST_F(OpenAlAudioBackendTest, AClipRunsOutUnlessItLoops) {
    ASSERT_NE(backend, nullptr);
    const auto clip = Tone(0.1);
    backend->Start(1, clip, AudioVoiceSettings{1.0f, 1.0f, false}, 0.0);
    backend->Start(2, clip, AudioVoiceSettings{1.0f, 1.0f, true}, 0.0);
    // Moves past the 0.1 s clip, so that only the looping voice 2 can be heard in the next
    // stretch. After its release, sound could only come from voice 1 having looped as well.
    Peak(0.15);
    const float both = Peak(0.05);
    backend->Release(2);
    Peak(0.01);
    EXPECT_GT(both, 0.2f);
    EXPECT_LT(Peak(0.05), kSilence);  // the one that did not loop is over
}

TEST_F(OpenAlAudioBackendTest, AStartWithAnOffsetPlaysFromThere) {
    ASSERT_NE(backend, nullptr);
    const auto clip = Tone(0.2, 0.2);  // silent for 0.2 s, then the tone
    backend->Start(1, clip, {}, 0.0);
    EXPECT_LT(Peak(0.1), kSilence);
    // Starting voice 1 again replaces what it was playing. 0.25 s lies 0.05 s into the tone, so it
    // must sound at once, where a start from the beginning would give 0.2 s of silence.
    backend->Start(1, clip, {}, 0.25);
    EXPECT_GT(Peak(0.05), 0.2f);
    // Past the end of a clip that does not loop there is nothing left to play.
    backend->Start(1, clip, {}, 0.5);
    Peak(0.01);
    EXPECT_LT(Peak(0.05), kSilence);
}

TEST_F(OpenAlAudioBackendTest, PitchPlaysTheClipFaster) {
    ASSERT_NE(backend, nullptr);
    const auto clip = Tone(0.2);
    backend->Start(1, clip, AudioVoiceSettings{1.0f, 2.0f, false}, 0.0);
    Peak(0.12);
    EXPECT_LT(Peak(0.05), kSilence);  // twice as fast: over after 0.1 s
    backend->Start(1, clip, AudioVoiceSettings{1.0f, 1.0f, false}, 0.0);
    // The same 0.12 s skip at normal speed lands inside the 0.2 s clip, which shows that the
    // silence above came from the pitch.
    Peak(0.12);
    EXPECT_GT(Peak(0.05), 0.2f);
}

TEST_F(OpenAlAudioBackendTest, TheAudioSystemsSourcesDriveTheVoices) {
    ASSERT_NE(backend, nullptr);
    // The reference is taken before the move, after which backend is null and the fixture's Peak
    // can no longer be used; the lambda below does its work on the reference.
    OpenAlAudioBackend& loopback = *backend;
    World world;
    world.Service<AudioSystem>().SetBackend(std::move(backend));
    auto* source = world.CreateGameObject("Music")->AddComponent<AudioSource>(Tone(1.0));
    auto peak = [&loopback](double seconds) {
        std::vector<float> out(static_cast<std::size_t>(seconds * kRate) * 2);
        loopback.RenderSamples(out);
        return *std::max_element(out.begin(), out.end());
    };
    // Due after 6 frames: 3 steps are too early and 7 are enough. The stretches rendered in
    // between do not count towards the delay, which follows the world's steps.
    source->PlayDelayed(0.1f);
    world.StepFrames(3);
    EXPECT_LT(peak(0.05), kSilence);
    world.StepFrames(4);
    EXPECT_GT(peak(0.05), 0.2f);
    source->Stop();
    world.Step();
    peak(0.01);
    EXPECT_LT(peak(0.05), kSilence);
}

TEST(OpenAlAudioBackendDeviceTest, WithoutASoundDeviceTheGameRunsSilentAndSaysSoOnce) {
    LogCapture log;
    // A name that no device has makes the failure happen on machines with sound as well.
    const std::unique_ptr<AudioBackend> backend = OpenAlAudioBackend::OpenDevice("no such sound device");
    EXPECT_NE(dynamic_cast<NullAudioBackend*>(backend.get()), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message,
              "No sound device: OpenAL could not open \"no such sound device\"; the game runs without sound.");
}

}  // namespace
}  // namespace kivo
