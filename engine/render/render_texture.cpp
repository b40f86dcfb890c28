/*
 * Builds a render target whose size is at least one pixel each way and whose depth and sample
 * counts are snapped to supported values before they are stored.
 */
#include "engine/render/render_texture.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace kivo {
namespace {

template <std::size_t N>
int Nearest(int value, const std::array<int, N>& allowed, const char* what) {
    // min_element keeps the first of equals, so a tie goes to the smaller value: 20 depth bits are
    // 4 away from both 16 and 24 and become 16.
    const int best = *std::min_element(allowed.begin(), allowed.end(), [&](int a, int b) {
        return std::abs(a - value) < std::abs(b - value);
    });
    if (best != value) {
        Log::Warning("Render texture " + std::string(what) + " " + std::to_string(value) + " is not supported; using " +
                     std::to_string(best) + ".");
    }
    return best;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits, int antiAliasing)
    : Texture(std::max(width, 1), std::max(height, 1)),
      depthBits_(Nearest(depthBits, std::array{0, 16, 24, 32}, "depth")),
      antiAliasing_(Nearest(antiAliasing, std::array{1, 2, 4, 8}, "anti-aliasing")) {}

}  // namespace kivo
