/*
 * Saves generated text, bytes or catalogs, making the target's folder first and stopping with that
 * error if it cannot be made.
 */
#include "tools/content_catalog/catalog_file.h"

#include <filesystem>

#include "engine/io/files.h"

namespace kivo {
namespace {

// A bare file name has an empty parent path, which means the current folder, so there is nothing
// to create.
IoStatus CreateFolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? IoStatus::Success() : CreateDirectory(folder);
}

}  // namespace

IoStatus WriteGeneratedFile(const std::string& path, std::string_view text) {
    if (IoStatus created = CreateFolderOf(path); !created.Ok()) return created;
    return WriteAllText(path, text);
}

IoStatus WriteGeneratedFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (IoStatus created = CreateFolderOf(path); !created.Ok()) return created;
    return WriteAllBytes(path, bytes);
}

IoStatus WriteCatalogFile(const std::string& path, const nlohmann::json& entries) {
    return WriteGeneratedFile(path, nlohmann::json{{"assets", entries}}.dump(2) + "\n");
}

}  // namespace kivo
