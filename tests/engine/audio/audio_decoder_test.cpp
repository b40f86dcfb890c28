/*
 * Checks decoding of sound files into AudioClips, both from a path with LoadAudioClip and from
 * bytes with DecodeAudioClip. The parameterised test writes a known tone in several formats,
 * decodes it both ways and compares length, layout and samples. The remaining tests feed in empty,
 * malformed, missing and truncated input and look at the error or at what could still be read.
 */
#include "engine/audio/audio_decoder.h"

#include <sndfile.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/engine/audio/sound_file.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

using test::Bytes;
using test::SoundFile;
using test::Tone;
using test::WriteSound;

class DecodingSoundFiles : public ::testing::TestWithParam<SoundFile> {
protected:
    TemporaryFolder folder;
};

TEST_P(DecodingSoundFiles, GivesTheRealLengthAndSamples) {
    const SoundFile& sound = GetParam();
    const std::string path = folder / sound.name;
    WriteSound(path, sound);

    Result<std::shared_ptr<AudioClip>> loaded = LoadAudioClip(path);
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    const AudioClip& clip = *loaded.value;
    EXPECT_EQ(clip.name(), std::filesystem::path(sound.name).stem().string());
    EXPECT_EQ(clip.frequency(), sound.frequency);
    EXPECT_EQ(clip.channels(), sound.channels);
    EXPECT_EQ(clip.samples(), sound.frames);
    // Frames count once for all channels: the stereo fanfare has 55125 frames at 44100 per second,
    // so 1.25 seconds.
    EXPECT_DOUBLE_EQ(clip.length(), static_cast<double>(sound.frames) / sound.frequency);
    const std::vector<float> written = Tone(sound.frames, sound.channels);
    ASSERT_EQ(clip.data().size(), written.size());
    // Vorbis is lossy and needs a wide margin. A 16-bit sample is rounded to steps of about 3e-5,
    // which fits within 1e-4. The mask drops the container bits so that only the encoding is
    // compared.
    const float tolerance = (sound.format & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS ? 0.05f : 1e-4f;
    // Samples are interleaved, and the odd stride of 97 makes a stereo check alternate between
    // both channels.
    for (std::size_t i = 0; i < written.size(); i += 97) EXPECT_NEAR(clip.data()[i], written[i], tolerance) << i;

    Result<std::shared_ptr<AudioClip>> decoded = DecodeAudioClip("from memory", Bytes(path));
    ASSERT_TRUE(decoded.Ok()) << decoded.error;
    EXPECT_EQ(decoded.value->name(), "from memory");
    // Exact equality holds even for Vorbis, as both clips come from the same bytes.
    EXPECT_EQ(decoded.value->data(), clip.data());
}

// The tests are named by the file's stem, since a dot is not allowed in a test name; stems must
// therefore stay unique.
INSTANTIATE_TEST_SUITE_P(
    Formats, DecodingSoundFiles,
    ::testing::Values(SoundFile{"bead.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 11025},
                      SoundFile{"fanfare.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 2, 55125},
                      SoundFile{"ambience.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, 66150},
                      SoundFile{"empty.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 0}),
    [](const auto& info) { return std::filesystem::path(info.param.name).stem().string(); });

TEST(DecodingBadSounds, FailWithAMessageNamingTheSound) {
    // Begins like a wav file, but ends two bytes after the header, too soon to describe a format.
    const std::vector<std::uint8_t> noise{'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'A', 'V', 'E', 9, 9};
    for (const std::vector<std::uint8_t>& bytes : {std::vector<std::uint8_t>{}, noise}) {
        Result<std::shared_ptr<AudioClip>> result = DecodeAudioClip("Music/Broken", bytes);
        EXPECT_FALSE(result.Ok());
        EXPECT_EQ(result.value, nullptr);
        EXPECT_NE(result.error.find("'Music/Broken'"), std::string::npos) << result.error;
    }

    TemporaryFolder folder;
    Result<std::shared_ptr<AudioClip>> missing = LoadAudioClip(folder / "missing.ogg");
    EXPECT_FALSE(missing.Ok());
    EXPECT_NE(missing.error.find(folder / "missing.ogg"), std::string::npos) << missing.error;
}

TEST(DecodingBadSounds, ATruncatedFileGivesWhatIsThereOrAnError) {
    TemporaryFolder folder;
    const std::string path = folder / "cut.wav";
    WriteSound(path, SoundFile{"cut.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 8000});
    std::vector<std::uint8_t> bytes = Bytes(path);
    // The header still announces 8000 frames, but only about half of their data is left.
    bytes.resize(bytes.size() / 2);

    Result<std::shared_ptr<AudioClip>> result = DecodeAudioClip("cut", bytes);
    // Either outcome is accepted, as long as a decoded clip does not claim the full 8000 frames.
    if (result.Ok()) {
        EXPECT_LT(result.value->samples(), 8000);
    }
}

}  // namespace
}  // namespace kivo
