/*
 * Writes generated files by one route: a catalog is turned into indented JSON text and handed to
 * the text overload, which writes only once the folder is there.
 */
#include "tools/content_catalog/catalog_file.h"

#include <filesystem>

#include "engine/io/files.h"

namespace kivo {
namespace {

Status CreateFolderOf(const std::string& path) {
    // A bare name such as catalog.json has an empty parent path, so there is no folder to create.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? Status::Success() : CreateDirectory(folder);
}

}  // namespace

Status WriteGeneratedFile(const std::string& path, std::string_view text) {
    if (Status created = CreateFolderOf(path); !created.Ok()) return created;
    return WriteAllText(path, text);
}

Status WriteGeneratedFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (Status created = CreateFolderOf(path); !created.Ok()) return created;
    return WriteAllBytes(path, bytes);
}

Status WriteCatalogFile(const std::string& path, const nlohmann::json& entries) {
    return WriteGeneratedFile(path, nlohmann::json{{"assets", entries}}.dump(2) + "\n");
}

}  // namespace kivo
