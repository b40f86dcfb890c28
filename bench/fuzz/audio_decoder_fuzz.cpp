// fuzz-libs: engine_audio
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio/audio_decoder.h"

// The result is discarded: an input counts as failing only when decoding crashes or hangs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)kivo::DecodeAudioClip("fuzz", std::span<const std::uint8_t>(data, size));
    return 0;
}
