#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/render/texture.h"

namespace kivo {

// How far a picture may stray from its golden image: each channel by `channel` levels, and
// beyond that only `strayShare` of the pixels (edges where rasterisers round differently).
struct GoldenTolerance {
    int channel = 3;
    double strayShare = 0.002;
};

// Compares the picture with the golden PNG at path. On a mismatch it says how many pixels
// differ and by how much, and writes the picture and a difference image beside the test's
// temporary files (KIVO_GOLDEN_OUT, else TMPDIR, else /tmp) to look at. With
// KIVO_UPDATE_GOLDEN=1 in the environment it writes the picture as the new golden instead.
::testing::AssertionResult MatchesGolden(const Texture& image, const std::string& path, GoldenTolerance tolerance = {});

}  // namespace kivo
