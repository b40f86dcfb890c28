/*
 * Decodes sound bytes held in memory into an AudioClip of interleaved floats, or into a failure
 * that gives the sound's name and the reason. LoadAudioClip reads a file and passes its bytes to
 * DecodeAudioClip, which picks the WAV or the Vorbis path from the leading tags, not from the file
 * extension. Both paths check the channel count and sample rate before sizing buffers from them,
 * and refuse a sound above kMaxClipSamples.
 */
#include "engine/audio/audio_decoder.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/assets/content_path.h"
#include "engine/io/files.h"

namespace kivo {
namespace {

constexpr int kMaxChannels = 8;
constexpr int kMaxFrequency = 384000;
// Frames asked of the Vorbis decoder per pass; in stereo this makes a buffer of 8192 floats.
constexpr int kChunkFrames = 4096;

using ClipResult = Result<std::shared_ptr<AudioClip>>;
using Bytes = std::span<const std::uint8_t>;

ClipResult Failure(const std::string& name, const std::string& reason) {
    return ClipResult::Failure("Cannot decode the sound '" + name + "': " + reason);
}

std::optional<std::string> CheckFormat(int channels, int frequency) {
    if (channels < 1 || channels > kMaxChannels) return "unsupported channel count " + std::to_string(channels);
    if (frequency < 1 || frequency > kMaxFrequency) return "unsupported sample rate " + std::to_string(frequency);
    return std::nullopt;
}

std::string TooLong() { return "longer than the " + std::to_string(kMaxClipSamples) + " samples a clip may hold"; }

// Puts size bytes together, at most 4, lowest first: 0x44 0xAC gives 0xAC44, or 44100. The caller
// must make sure that at + size lies within bytes.
std::uint32_t LittleEndian(Bytes bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

// The length test comes first, so a tag looked for beyond a short input is simply absent.
bool HasTag(Bytes bytes, std::size_t at, const char* tag) {
    return at + 4 <= bytes.size() && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

// One sample of a WAV file's data as -1 to 1: unsigned 8-bit, signed 16-, 24- or 32-bit, or 32-bit float.
float WavSample(Bytes bytes, std::size_t at, int bits, bool isFloat) {
    const std::uint32_t raw = LittleEndian(bytes, at, static_cast<std::size_t>(bits / 8));
    if (isFloat) {
        float value = 0.0f;
        std::memcpy(&value, &raw, sizeof value);
        return value;
    }
    // Unsigned samples have their silence at 128: 0 gives -1, 128 gives 0 and 255 about 0.992.
    if (bits == 8) return (static_cast<float>(raw) - 128.0f) / 128.0f;
    // Moving the sample's sign bit up to bit 31 lets the shift back copy it into the upper bits:
    // 16-bit 0x8000 becomes -32768, which divided by 32768 gives -1.
    const int shift = 32 - bits;
    const auto value = static_cast<std::int32_t>(raw << shift) >> shift;
    return static_cast<float>(value) / static_cast<float>(1u << (bits - 1));
}

struct WavFormat {
    int channels = 0;
    int frequency = 0;
    int bits = 0;
    bool isFloat = false;
};

// RIFF WAVE with PCM or float samples. A data chunk cut short gives the whole frames that are there.
ClipResult DecodeWav(std::string name, Bytes bytes) {
    std::optional<WavFormat> format;
    // Chunks start after the 12 bytes of RIFF tag, size and WAVE tag. Each opens with 8 bytes, its
    // tag and body size, and the walk ends when no whole header is left.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::size_t size = LittleEndian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (HasTag(bytes, at, "fmt ") && body + 16 <= bytes.size()) {
            std::uint32_t tag = LittleEndian(bytes, body, 2);
            // The extensible form names the plain one in its sub-format's first two bytes.
            if (tag == 0xFFFE && size >= 26 && body + 26 <= bytes.size()) tag = LittleEndian(bytes, body + 24, 2);
            format = WavFormat{static_cast<int>(LittleEndian(bytes, body + 2, 2)),
                               static_cast<int>(LittleEndian(bytes, body + 4, 4)),
                               static_cast<int>(LittleEndian(bytes, body + 14, 2)), tag == 3};
            if (tag != 1 && tag != 3) return Failure(name, "unsupported WAV sample format " + std::to_string(tag));
            const int bits = format->bits;
            // With the format check below, this guarantees that a data chunk meets a frame size
            // above zero and a width WavSample can convert.
            if (format->isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
                return Failure(name, "unsupported WAV sample size " + std::to_string(bits));
            }
            if (std::optional<std::string> bad = CheckFormat(format->channels, format->frequency)) return Failure(name, *bad);
        } else if (HasTag(bytes, at, "data")) {
            if (!format) return Failure(name, "the WAV data comes before its format");
            // The declared size may run past the end of the input, so the smaller of the two
            // counts.
            const std::size_t available = std::min(size, bytes.size() - body);
            const std::size_t frameBytes = static_cast<std::size_t>(format->channels * format->bits / 8);
            // The division drops a partial frame: 10 bytes of 16-bit stereo, at 4 bytes a frame,
            // give 2 frames and so 4 samples.
            const std::size_t samples = available / frameBytes * static_cast<std::size_t>(format->channels);
            if (samples > kMaxClipSamples) return Failure(name, TooLong());
            std::vector<float> data(samples);
            for (std::size_t i = 0; i < samples; ++i) {
                data[i] = WavSample(bytes, body + i * static_cast<std::size_t>(format->bits / 8), format->bits, format->isFloat);
            }
            return ClipResult::Success(
                std::make_shared<AudioClip>(std::move(name), format->frequency, format->channels, std::move(data)));
        }
        // A body of odd length is followed by a pad byte that size leaves out: after 5 bytes the
        // next header is 6 on.
        at = body + size + (size & 1);
    }
    return Failure(name, "a WAV file without sound data");
}

// Ogg Vorbis through stb_vorbis. A stream damaged part-way gives what was decoded before the damage.
ClipResult DecodeVorbis(std::string name, Bytes bytes) {
    int error = 0;
    stb_vorbis* vorbis =
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), INT32_MAX)), &error, nullptr);
    if (vorbis == nullptr) return Failure(name, "not a readable Ogg Vorbis stream (error " + std::to_string(error) + ")");
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    const int channels = info.channels;
    const int frequency = static_cast<int>(info.sample_rate);
    // Checked before channels sizes the chunk buffer. From the successful open on, each way out
    // has to close the decoder.
    if (std::optional<std::string> bad = CheckFormat(channels, frequency)) {
        stb_vorbis_close(vorbis);
        return Failure(name, *bad);
    }
    std::vector<float> data;
    std::vector<float> chunk(static_cast<std::size_t>(kChunkFrames * channels));
    while (true) {
        // Takes the buffer's capacity in floats but returns frames per channel, hence the
        // multiplication below.
        const int frames = stb_vorbis_get_samples_float_interleaved(vorbis, channels, chunk.data(), static_cast<int>(chunk.size()));
        if (frames <= 0) break;
        const std::size_t samples = static_cast<std::size_t>(frames * channels);
        // Tested before the insert, so data never grows past the limit.
        if (data.size() + samples > kMaxClipSamples) {
            stb_vorbis_close(vorbis);
            return Failure(name, TooLong());
        }
        data.insert(data.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(samples));
    }
    stb_vorbis_close(vorbis);
    return ClipResult::Success(std::make_shared<AudioClip>(std::move(name), frequency, channels, std::move(data)));
}

}  // namespace

ClipResult DecodeAudioClip(std::string name, Bytes bytes) {
    // name is moved only in the branch that is taken, so the last failure can still use it.
    if (HasTag(bytes, 0, "RIFF") && HasTag(bytes, 8, "WAVE")) return DecodeWav(std::move(name), bytes);
    if (HasTag(bytes, 0, "OggS")) return DecodeVorbis(std::move(name), bytes);
    return Failure(name, "neither a WAV nor an Ogg Vorbis file");
}

ClipResult LoadAudioClip(const std::string& path) {
    std::string name = std::filesystem::path(path).stem().string();
    Result<std::vector<std::uint8_t>> bytes = ReadStoredBytes(path, kMaxContentFileBytes);
    // The full path goes into the reason because the name is only the file's stem.
    if (!bytes.Ok()) return Failure(name, path + ": " + bytes.error);
    return DecodeAudioClip(std::move(name), bytes.value);
}

}  // namespace kivo
