#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace kivo {

// Writes one generated file, creating the folders it goes in; an old file is replaced whole.
Status WriteGeneratedFile(const std::string& path, std::string_view text);
Status WriteGeneratedFile(const std::string& path, std::span<const std::uint8_t> bytes);

// Writes a catalog, or a generator's fragment of one: {"assets": [entries…]} in the given order,
// each entry {"address", "file", "kind"} with its file relative to the content folder. Missing
// folders are created and an old file is replaced whole.
Status WriteCatalogFile(const std::string& path, const nlohmann::json& entries);

}  // namespace kivo
