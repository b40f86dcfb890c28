/*
 * Encodes a synthetic stereo sound as Ogg Vorbis and decodes it with libsndfile, a reader
 * independent of the test's own data. One test checks the format, the exact length and how close
 * the samples stay to the original. The other checks that the output depends on the serial number
 * and repeats when that number is the same.
 */
#include "tools/soundsynth/sound_file.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/files.h"
#include "tests/engine/io/temporary_folder.h"
#include "tools/soundsynth/sound_dsp.h"

namespace kivo {
namespace {

// Samples are interleaved, left then right. The channels carry different tones, 330 and 495 Hz, so
// swapped or merged channels would show as a large error.
RenderedSound Chord(std::size_t frames) {
    RenderedSound sound;
    sound.channels = 2;
    sound.samples.resize(2 * frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSoundSampleRate;
        sound.samples[2 * i] = static_cast<float>(0.2 * std::sin(kTwoPi * 330.0 * t));
        sound.samples[2 * i + 1] = static_cast<float>(0.2 * std::sin(kTwoPi * 495.0 * t));
    }
    return sound;
}

struct Decoded {
    SF_INFO info{};
    std::vector<float> samples;
};

Decoded Decode(const std::vector<std::uint8_t>& bytes) {
    // sf_open takes a path, so the bytes go through a file, and the folder has to outlive the
    // reading.
    TemporaryFolder folder;
    EXPECT_TRUE(WriteAllBytes(folder / "sound.ogg", bytes).Ok());
    Decoded decoded;
    SNDFILE* file = sf_open((folder / "sound.ogg").c_str(), SFM_READ, &decoded.info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    // EXPECT_NE does not stop the function, so a file that failed to open has to be turned away
    // here before it is read.
    if (file == nullptr) return decoded;
    decoded.samples.resize(static_cast<std::size_t>(decoded.info.frames * decoded.info.channels));
    EXPECT_EQ(sf_readf_float(file, decoded.samples.data(), decoded.info.frames), decoded.info.frames);
    sf_close(file);
    return decoded;
}

TEST(OggVorbisEncoding, DecodesToEverySampleFrameOfTheSound) {
    // Vorbis works in blocks whose sizes are powers of two. An odd length cannot fill them evenly,
    // so the end of the stream must be trimmed to the exact frame.
    const RenderedSound sound = Chord(54321);
    const Result<std::vector<std::uint8_t>> encoded = EncodeOggVorbis(sound, 0.4, 7);
    ASSERT_TRUE(encoded.Ok()) << encoded.error;
    const Decoded decoded = Decode(encoded.value);
    EXPECT_EQ(decoded.info.format & SF_FORMAT_SUBMASK, SF_FORMAT_VORBIS);
    EXPECT_EQ(decoded.info.samplerate, kSoundSampleRate);
    EXPECT_EQ(decoded.info.channels, 2);
    // This has to stop the test on failure, because the loop below indexes the decoded samples by
    // the length of the original.
    ASSERT_EQ(decoded.info.frames, 54321);
    double largestError = 0.0;
    for (std::size_t i = 0; i < sound.samples.size(); ++i) {
        largestError = std::max(largestError, static_cast<double>(std::abs(decoded.samples[i] - sound.samples[i])));
    }
    // Vorbis is lossy, so the samples are not equal; the limit is a tenth of the tones' 0.2
    // amplitude.
    EXPECT_LT(largestError, 0.02);
}

TEST(OggVorbisEncoding, TheSerialNumberIsFixedSoTheBytesRepeat) {
    const RenderedSound sound = Chord(20000);
    const Result<std::vector<std::uint8_t>> first = EncodeOggVorbis(sound, 0.4, 7);
    const Result<std::vector<std::uint8_t>> second = EncodeOggVorbis(sound, 0.4, 7);
    const Result<std::vector<std::uint8_t>> other = EncodeOggVorbis(sound, 0.4, 8);
    ASSERT_TRUE(first.Ok() && second.Ok() && other.Ok());
    EXPECT_EQ(first.value, second.value);
    EXPECT_NE(first.value, other.value);
    // Rewritten pages keep valid checksums: a page whose checksum fails is dropped by the reader.
    EXPECT_EQ(Decode(other.value).info.frames, 20000);
}

}  // namespace
}  // namespace kivo
