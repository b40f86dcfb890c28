/*
 * Decodes sounds through libsndfile, either from bytes in memory or from a file on disk. Both
 * entry points open a handle, pass it to one shared read loop and close it whatever the outcome.
 * The loop checks the format, gathers interleaved floats chunk by chunk and makes the clip;
 * problems come back as a failure naming the sound.
 */
#include "engine/audio/audio_decoder.h"

#include <sndfile.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace kivo {
namespace {

constexpr int kMaxChannels = 8;
constexpr int kMaxFrequency = 384000;
constexpr sf_count_t kChunkFrames = 4096;
// A compressed file's header may claim any length: trust it only this far when reserving.
constexpr std::size_t kMaxReservedSamples = std::size_t{1} << 22;

using ClipResult = IoResult<std::shared_ptr<AudioClip>>;

// libsndfile reads from memory through these callbacks.
struct MemoryStream {
    std::span<const std::uint8_t> bytes;
    sf_count_t position = 0;
};

sf_count_t StreamLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryStream*>(user)->bytes.size()); }

// Offsets count from the start unless whence says otherwise. A target outside the bytes is refused
// and leaves the position alone, so position stays within 0 and size; size itself is allowed and
// means the end.
sf_count_t StreamSeek(sf_count_t offset, int whence, void* user) {
    auto* stream = static_cast<MemoryStream*>(user);
    const auto size = static_cast<sf_count_t>(stream->bytes.size());
    sf_count_t target = offset;
    if (whence == SEEK_CUR) target += stream->position;
    if (whence == SEEK_END) target += size;
    if (target < 0 || target > size) return -1;
    stream->position = target;
    return target;
}

sf_count_t StreamRead(void* destination, sf_count_t count, void* user) {
    auto* stream = static_cast<MemoryStream*>(user);
    const auto remaining = static_cast<sf_count_t>(stream->bytes.size()) - stream->position;
    // Near the end a read comes up short, and at the end it gives 0: with 100 bytes left, a
    // request for 4096 takes 100.
    const sf_count_t taken = std::clamp<sf_count_t>(count, 0, remaining);
    std::copy_n(stream->bytes.data() + stream->position, taken, static_cast<std::uint8_t*>(destination));
    stream->position += taken;
    return taken;
}

// The callback table has a slot for writing, but the stream is only opened for reading.
sf_count_t StreamWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t StreamTell(void* user) { return static_cast<MemoryStream*>(user)->position; }

ClipResult Failure(const std::string& name, const std::string& reason) {
    return ClipResult::Failure("Cannot decode the sound '" + name + "': " + reason);
}

// Reads every frame of an open file; the header's frame count only sizes the first guess.
ClipResult ReadClip(SNDFILE* file, const SF_INFO& info, std::string name) {
    // The channel count sizes the buffers and divides the reserve limit below, so it must be
    // checked first.
    if (info.channels < 1 || info.channels > kMaxChannels) {
        return Failure(name, "unsupported channel count " + std::to_string(info.channels));
    }
    if (info.samplerate < 1 || info.samplerate > kMaxFrequency) {
        return Failure(name, "unsupported sample rate " + std::to_string(info.samplerate));
    }
    const auto channels = static_cast<std::size_t>(info.channels);
    std::vector<float> data;
    // A negative frame count reserves nothing. For stereo the cap is 4194304 / 2 = 2097152 frames,
    // or 4194304 floats; a longer sound still decodes, and the vector grows as chunks arrive.
    data.reserve(std::min(static_cast<std::size_t>(std::max<sf_count_t>(info.frames, 0)), kMaxReservedSamples / channels) *
                 channels);
    std::vector<float> chunk(static_cast<std::size_t>(kChunkFrames) * channels);
    while (true) {
        const sf_count_t read = sf_readf_float(file, chunk.data(), kChunkFrames);
        if (read <= 0) break;
        const std::size_t samples = static_cast<std::size_t>(read) * channels;
        // Tested before the insert, so data never grows past the limit even when the header
        // understates the length.
        if (data.size() + samples > kMaxClipSamples) {
            return Failure(name, "longer than the " + std::to_string(kMaxClipSamples) + " samples a clip may hold");
        }
        data.insert(data.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(samples));
    }
    // The loop ends the same way at the end of the sound and on a decoding error; only the
    // handle's error state tells them apart.
    if (sf_error(file) != SF_ERR_NO_ERROR) return Failure(name, sf_strerror(file));
    return ClipResult::Success(std::make_shared<AudioClip>(std::move(name), info.samplerate, info.channels,
                                                                 std::move(data)));
}

}  // namespace

ClipResult DecodeAudioClip(std::string name, std::span<const std::uint8_t> bytes) {
    // The handle keeps using this stream through the callbacks, so it must outlive sf_close. It
    // only views the caller's bytes and copies none up front.
    MemoryStream stream{bytes};
    SF_VIRTUAL_IO io{StreamLength, StreamSeek, StreamRead, StreamWrite, StreamTell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &stream);
    // A failed open leaves no handle to ask, so the null argument fetches the error of the open
    // itself.
    if (file == nullptr) return Failure(name, sf_strerror(nullptr));
    ClipResult result = ReadClip(file, info, std::move(name));
    sf_close(file);
    return result;
}

ClipResult LoadAudioClip(const std::string& path) {
    std::string name = std::filesystem::path(path).stem().string();
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) return Failure(name, path + ": " + sf_strerror(nullptr));
    ClipResult result = ReadClip(file, info, std::move(name));
    sf_close(file);
    return result;
}

}  // namespace kivo
