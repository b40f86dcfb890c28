#pragma once

#include <string>
#include <vector>

namespace kivo {

// A decoded sound: interleaved float samples in [-1, 1]. Immutable once made, so one clip
// can be decoded on a loader thread and then shared by any number of sources.
class AudioClip {
public:
    AudioClip(std::string name, int frequency, int channels, std::vector<float> data);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Sample frames per channel.
    int samples() const { return samples_; }
    // Seconds at pitch 1.
    double length() const { return length_; }
    const std::vector<float>& data() const { return data_; }

private:
    std::string name_;
    int frequency_;
    int channels_;
    int samples_;
    double length_;
    std::vector<float> data_;
};

}  // namespace kivo
