#pragma once

#include <cstddef>
#include <vector>

#include "tools/soundsynth/sound_recipe.h"

namespace kivo {

struct RenderedSound {
    int channels = 1;
    std::vector<float> samples;  // interleaved, at kSoundSampleRate

    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    double Peak() const;
};

// Renders a recipe and scales it to the recipe's peak (or by its volume). In a loop, voices that run past the end
// go on at the start, and the filters and the reverb run through the loop once before the pass
// that is kept, so the last sample leads into the first. A recipe whose voices all fall silent
// renders silent (peak 0).
RenderedSound RenderSound(const SoundRecipe& recipe);

}  // namespace kivo
