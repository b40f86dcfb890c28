/*
 * Builds a clip and derives its frame count and length, with 0 in place of a division by a missing
 * channel count or frequency.
 */
#include "engine/audio/audio_clip.h"

#include <utility>

namespace kivo {

// Members initialize in declaration order, so samples_ reads data's size before data_ moves it:
// 88200 floats at 2 channels and 44100 Hz give 44100 frames and 1.0 second.
AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> data)
    : name_(std::move(name)),
      frequency_(frequency > 0 ? frequency : 0),
      channels_(channels > 0 ? channels : 0),
      samples_(channels_ > 0 ? static_cast<int>(data.size() / static_cast<std::size_t>(channels_)) : 0),
      length_(frequency_ > 0 ? static_cast<double>(samples_) / frequency_ : 0.0),
      data_(std::move(data)) {}

}  // namespace kivo
