#pragma once

#include <cstdint>

namespace kivo {

// A set of layers as bits: layer n is bit n, for the layers 0 to 31.
using LayerMask = std::uint32_t;

inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr int kLayerCount = 32;

constexpr LayerMask LayerBit(int layer) {
    return layer >= 0 && layer < kLayerCount ? LayerMask{1} << layer : LayerMask{0};
}

// An object on a layer outside 0…31 is in no mask.
constexpr bool LayerInMask(int layer, LayerMask mask) { return (LayerBit(layer) & mask) != 0; }

}  // namespace kivo
