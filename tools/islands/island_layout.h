#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/math/types.h"
#include "tools/patterns/pack_list.h"

namespace kivo {

// Where the packs of an island stand on its picture, and how wide the picture is: packs
// left to right in island order, alternately in an upper and a lower row.
struct IslandLayout {
    static constexpr int kHeight = 768;
    static constexpr float kPackSize = 180.0f;

    int width = 0;
    std::vector<Vec2> packCentres;  // pixels from the picture's top-left corner
    std::vector<Vec2> standCentres;
};

IslandLayout LayOutPacks(std::size_t packCount);

// The island asset "Islands/<Island>": the picture's atlas (the picture "Island", the glow
// "Glow" and the progress bead "Bead", in the image atlasImage) and every pack with its
// place in canvas units about the island's centre (y up), its patterns' initial states, and
// whether it has a glow picture and a bead row.
nlohmann::json IslandAssetJson(const PackList& packs, const IslandLayout& layout, const std::string& atlasImage);

}  // namespace kivo
