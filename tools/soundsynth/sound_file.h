#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/result.h"
#include "tools/soundsynth/sound_renderer.h"

namespace kivo {

// Ogg Vorbis at quality 0 … 1. libsndfile gives each stream a random serial number; it is
// replaced with serial, so the same sound always encodes to the same bytes.
Result<std::vector<std::uint8_t>> EncodeOggVorbis(const RenderedSound& sound, double quality, std::uint32_t serial);

}  // namespace kivo
