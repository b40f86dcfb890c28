/*
 * Encodes a rendered sound as Ogg Vorbis entirely in memory and makes the result reproducible.
 * libsndfile writes through a set of callbacks into a growing byte buffer, which they reach
 * through the user pointer. Once the stream is closed, the buffer is walked page by page to put in
 * the caller's serial number and recompute each checksum. That order matters, because closing is
 * what flushes the last pages.
 */
#include "tools/soundsynth/sound_file.h"

#include <sndfile.h>

#include <algorithm>
#include <array>

#include "tools/soundsynth/sound_dsp.h"

namespace kivo {
namespace {

constexpr sf_count_t kWriteFrames = 4096;

// A growable in-memory file for libsndfile's virtual I/O.
struct MemoryFile {
    std::vector<std::uint8_t> bytes;
    // May lie beyond the end after a seek; FileRead then delivers nothing, and FileWrite fills the
    // gap with zeros.
    sf_count_t position = 0;
};

sf_count_t FileLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }

// With SEEK_SET the offset is used as it is. A target before the start returns -1 and leaves the
// position alone.
sf_count_t FileSeek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    sf_count_t target = offset;
    if (whence == SEEK_CUR) target += file->position;
    if (whence == SEEK_END) target += static_cast<sf_count_t>(file->bytes.size());
    if (target < 0) return -1;
    file->position = target;
    return target;
}

sf_count_t FileRead(void* destination, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    // Held at zero when the position is past the end. With 10 bytes and position 6, a request for
    // 8 delivers 4.
    const sf_count_t available = std::max<sf_count_t>(static_cast<sf_count_t>(file->bytes.size()) - file->position, 0);
    const sf_count_t taken = std::clamp<sf_count_t>(count, 0, available);
    std::copy_n(file->bytes.data() + file->position, taken, static_cast<std::uint8_t*>(destination));
    file->position += taken;
    return taken;
}

sf_count_t FileWrite(const void* source, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const auto end = static_cast<std::size_t>(file->position + count);
    // Grows the buffer only when the write reaches past its end; a write further back overwrites
    // in place.
    if (end > file->bytes.size()) file->bytes.resize(end);
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    std::copy(bytes, bytes + count, file->bytes.begin() + file->position);
    file->position += count;
    return count;
}

sf_count_t FileTell(void* user) { return static_cast<MemoryFile*>(user)->position; }

// The checksum of an Ogg page: CRC-32 with polynomial 0x04c11db7, unreflected, starting at 0.
std::uint32_t OggChecksum(const std::uint8_t* data, std::size_t size) {
    // Built on first use. Initialisation of a local static is thread-safe, which matters because
    // several workers encode at once.
    static const std::array<std::uint32_t, 256> kTable = [] {
        std::array<std::uint32_t, 256> table{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t value = i << 24;
            // Each entry is the remainder of one byte after eight shifts. For i = 1 the bit
            // reaches the top after seven, and the eighth leaves the polynomial itself.
            for (int bit = 0; bit < 8; ++bit) value = (value & 0x80000000u) ? (value << 1) ^ 0x04c11db7u : value << 1;
            table[i] = value;
        }
        return table;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) crc = (crc << 8) ^ kTable[((crc >> 24) ^ data[i]) & 0xff];
    return crc;
}

void PutLittleEndian(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Rewrites every page's serial number and checksum. False if the bytes are not whole Ogg pages.
bool SetOggSerial(std::vector<std::uint8_t>& bytes, std::uint32_t serial) {
    constexpr std::size_t kHeaderSize = 27;
    std::size_t page = 0;
    while (page < bytes.size()) {
        // The length is tested first, so the comparison cannot read past the end.
        if (bytes.size() - page < kHeaderSize || !std::equal(bytes.begin() + page, bytes.begin() + page + 4, "OggS")) {
            return false;
        }
        const std::size_t segments = bytes[page + 26];
        if (bytes.size() - page < kHeaderSize + segments) return false;
        std::size_t size = kHeaderSize + segments;
        // The segment table lists the lengths that make up the page body. Three segments of 255,
        // 255 and 10 give 27 + 3 + 520 = 550 bytes.
        for (std::size_t i = 0; i < segments; ++i) size += bytes[page + kHeaderSize + i];
        if (bytes.size() - page < size) return false;
        PutLittleEndian(&bytes[page + 14], serial);
        // Ogg defines the checksum over the page with this field zero. The serial has to be in
        // place already, since it is covered too.
        PutLittleEndian(&bytes[page + 22], 0);
        PutLittleEndian(&bytes[page + 22], OggChecksum(&bytes[page], size));
        page += size;
    }
    return true;
}

}  // namespace

Result<std::vector<std::uint8_t>> EncodeOggVorbis(const RenderedSound& sound, double quality, std::uint32_t serial) {
    using Outcome = Result<std::vector<std::uint8_t>>;
    MemoryFile memory;
    SF_VIRTUAL_IO io{FileLength, FileSeek, FileRead, FileWrite, FileTell};
    SF_INFO info{};
    info.samplerate = kSoundSampleRate;
    info.channels = sound.channels;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &memory);
    if (file == nullptr) return Outcome::Failure(std::string("cannot start an Ogg Vorbis stream: ") + sf_strerror(nullptr));
    // Has to come before the first write, while the encoder can still be configured.
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    // In short pieces: the encoder shifts everything still buffered after each block it takes,
    // so one long write costs time growing with the square of its length.
    const auto frames = static_cast<sf_count_t>(sound.frames());
    sf_count_t written = 0;
    while (written < frames) {
        const sf_count_t piece = std::min<sf_count_t>(kWriteFrames, frames - written);
        const sf_count_t done = sf_writef_float(file, sound.samples.data() + written * sound.channels, piece);
        // A short write ends the loop, and the frame count below then reports the failure.
        if (done != piece) break;
        written += done;
    }
    // Read before closing, because the handle is gone afterwards.
    const std::string error = sf_strerror(file);
    sf_close(file);
    if (written != frames) return Outcome::Failure("encoding Ogg Vorbis failed: " + error);
    if (!SetOggSerial(memory.bytes, serial)) return Outcome::Failure("the encoder wrote something other than Ogg pages");
    return Outcome::Success(std::move(memory.bytes));
}

}  // namespace kivo
