/*
 * Keeps a map from asset address to catalog entry and turns an address into a path, or into the
 * file's text. LoadFile and Parse both fill a fresh map through ParseEntries and move it into
 * place only when every entry passed, so a bad catalog leaves the old entries intact. Lookups go
 * through Find, and PathOf joins the entry's file to the content root that LoadFile or
 * SetContentRoot chose last.
 */
#include "engine/assets/asset_catalog.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/assets/content_path.h"
#include "engine/io/files.h"

namespace kivo {
namespace {

using Entries = std::map<std::string, CatalogEntry, std::less<>>;

// The field's text, or empty when the entry lacks it or it is not a string.
std::string StringField(const nlohmann::json& entry, const char* name) {
    const auto found = entry.find(name);
    if (found == entry.end() || !found->is_string()) return {};
    return found->get<std::string>();
}

Status ParseEntries(std::string_view json, Entries& entries) {
    // With exceptions turned off, malformed text yields a discarded value instead of a throw.
    const nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
    if (document.is_discarded()) return Status::Failure("the catalog is not valid JSON");
    // A root that is not an object gives the same end iterator as a missing list, so one test
    // covers both.
    const auto assets = document.is_object() ? document.find("assets") : document.end();
    if (assets == document.end() || !assets->is_array()) {
        return Status::Failure("the catalog has no \"assets\" list");
    }
    for (std::size_t index = 0; index < assets->size(); ++index) {
        const nlohmann::json& item = (*assets)[index];
        const std::string where = "catalog entry " + std::to_string(index);
        if (!item.is_object()) return Status::Failure(where + " is not an object");
        // StringField returns empty for a missing or non-text field, so the checks below reject
        // absent, mistyped and empty values alike.
        CatalogEntry entry{StringField(item, "address"), StringField(item, "file"), StringField(item, "kind")};
        if (entry.address.empty()) return Status::Failure(where + " has no \"address\" text");
        if (entry.kind.empty()) return Status::Failure(where + " (\"" + entry.address + "\") has no \"kind\" text");
        if (!IsContainedRelativePath(entry.file)) {
            return Status::Failure(where + " (\"" + entry.address +
                                     "\") needs a \"file\" inside the content root, not \"" + entry.file + "\"");
        }
        // Copied because entry is moved from in the next call, while the address is still needed
        // as the key and in the message.
        const std::string address = entry.address;
        // emplace does not overwrite, so a second entry with the same address fails the whole
        // catalog, unlike Register, which replaces.
        if (!entries.emplace(address, std::move(entry)).second) {
            return Status::Failure(where + " repeats the address \"" + address + "\"");
        }
    }
    return Status::Success();
}

}  // namespace

Status AssetCatalog::LoadFile(const std::string& path) {
    Result<std::string> text = ReadStoredText(path, kMaxContentFileBytes);
    if (!text.Ok()) return Status::Failure(text.error);
    Entries entries;
    Status parsed = ParseEntries(text.value, entries);
    if (!parsed.Ok()) return Status::Failure(path + ": " + parsed.error);
    entries_ = std::move(entries);
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // "content/catalog.json" gives "content". A bare "catalog.json" has no folder, and without the
    // "." PathOf would build "/" plus the file, a path from the filesystem root.
    contentRoot_ = folder.empty() ? "." : folder;
    return Status::Success();
}

Status AssetCatalog::Parse(std::string_view json) {
    Entries entries;
    Status parsed = ParseEntries(json, entries);
    if (parsed.Ok()) entries_ = std::move(entries);
    return parsed;
}

void AssetCatalog::Register(CatalogEntry entry) {
    // The key needs its own copy, as the entry that holds the address is moved into the map.
    std::string address = entry.address;
    entries_.insert_or_assign(std::move(address), std::move(entry));
}

// The result points into the map: it stays valid while other entries are registered, but not once
// LoadFile or Parse replaces the entries.
const CatalogEntry* AssetCatalog::Find(std::string_view address) const {
    const auto found = entries_.find(address);
    return found == entries_.end() ? nullptr : &found->second;
}

std::string AssetCatalog::PathOf(const CatalogEntry& entry) const { return contentRoot_ + "/" + entry.file; }

Result<std::string> AssetCatalog::ReadTextNow(std::string_view address) const {
    const CatalogEntry* entry = Find(address);
    if (entry == nullptr) return Result<std::string>::Failure("no asset at \"" + std::string(address) + "\"");
    return ReadStoredText(PathOf(*entry), kMaxContentFileBytes);
}

}  // namespace kivo
