#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/result.h"

namespace kivo {

// The most samples (all channels) a decoded clip may hold, 256 MB of floats: about 12
// minutes of 44.1 kHz stereo. Longer sounds are refused rather than filling memory.
inline constexpr std::size_t kMaxClipSamples = std::size_t{1} << 26;

// Decodes an encoded sound (WAV with PCM or float samples, or Ogg Vorbis) into a clip
// named name. Safe on any thread: the asset loader runs it on its worker.
Result<std::shared_ptr<AudioClip>> DecodeAudioClip(std::string name, std::span<const std::uint8_t> bytes);

// Decodes the file at path; the clip is named after the file, without its extension.
Result<std::shared_ptr<AudioClip>> LoadAudioClip(const std::string& path);

}  // namespace kivo
