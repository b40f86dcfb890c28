#include "tools/content_catalog/catalog_file.h"

#include <filesystem>

#include "engine/io/files.h"

namespace kivo {

IoStatus WriteCatalogFile(const std::string& path, const nlohmann::json& entries) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!folder.empty()) {
        if (IoStatus created = CreateDirectory(folder); !created.Ok()) return created;
    }
    return WriteAllText(path, nlohmann::json{{"assets", entries}}.dump(2) + "\n");
}

}  // namespace kivo
