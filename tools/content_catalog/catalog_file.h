#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/io/io_status.h"

namespace kivo {

// Writes a catalog, or a generator's fragment of one: {"assets": [entries…]} in the given order,
// each entry {"address", "file", "kind"} with its file relative to the content folder. Missing
// folders are created and an old file is replaced whole.
IoStatus WriteCatalogFile(const std::string& path, const nlohmann::json& entries);

}  // namespace kivo
