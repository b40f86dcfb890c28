/*
 * Writes small sound files with libsndfile for tests that need audio of a known format, and reads
 * files back as raw bytes. WriteSound fills the file that a SoundFile describes with the samples
 * from Tone.
 */
#pragma once

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kivo::test {

// A sound file that a test writes with libsndfile itself.
struct SoundFile {
    const char* name;
    // A libsndfile format value, passed on unchanged as SF_INFO's format.
    int format;
    int frequency;
    int channels;
    int frames;
};

// A quiet sine on every channel.
inline std::vector<float> Tone(int frames, int channels) {
    std::vector<float> samples(static_cast<std::size_t>(frames) * channels);
    for (int frame = 0; frame < frames; ++frame) {
        for (int channel = 0; channel < channels; ++channel) {
            // Samples are interleaved by frame. The sine advances per frame, whatever the
            // frequency: one period is about 126 frames.
            samples[static_cast<std::size_t>(frame) * channels + channel] = 0.25f * std::sin(0.05f * frame);
        }
    }
    return samples;
}

inline void WriteSound(const std::string& path, const SoundFile& sound) {
    SF_INFO info{};
    info.samplerate = sound.frequency;
    info.channels = sound.channels;
    info.format = sound.format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    const std::vector<float> samples = Tone(sound.frames, sound.channels);
    // This call counts frames, not single samples, so channels must not be multiplied in.
    EXPECT_EQ(sf_writef_float(file, samples.data(), sound.frames), sound.frames);
    sf_close(file);
}

inline std::vector<std::uint8_t> Bytes(const std::string& path) {
    // A file that cannot be opened gives an empty vector, not an error.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace kivo::test
