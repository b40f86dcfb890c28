#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace kivo {

// Where the asset at one address lives and how to read it.
struct CatalogEntry {
    std::string address;  // "Patterns/Car1"
    std::string file;     // relative to the content root: "patterns/Car1.txt"
    std::string kind;     // a kind registered with the loader: "text", "atlas", …
};

// The addresses the content build produced. Its file reads
//   {"assets": [{"address": "Patterns/Car1", "file": "patterns/Car1.txt", "kind": "text"}, …]}
// with every file relative to the content root; other fields are ignored.
class AssetCatalog {
public:
    // Replaces the entries with the file's, and makes the file's folder the content root (the
    // content build writes its catalog at the top of what it built). A file that cannot be
    // read or is not a valid catalog changes nothing.
    Status LoadFile(const std::string& path);
    // As LoadFile from text; the content root stays as it is.
    Status Parse(std::string_view json);

    // Adds an entry or replaces the one at its address.
    void Register(CatalogEntry entry);

    const CatalogEntry* Find(std::string_view address) const;
    std::size_t size() const { return entries_.size(); }

    void SetContentRoot(std::string folder) { contentRoot_ = std::move(folder); }
    const std::string& contentRoot() const { return contentRoot_; }
    std::string PathOf(const CatalogEntry& entry) const;
    // The whole text of the asset at the address, read now; fails with "no asset at "…"" or
    // the read's reason.
    Result<std::string> ReadTextNow(std::string_view address) const;

private:
    std::map<std::string, CatalogEntry, std::less<>> entries_;
    std::string contentRoot_ = ".";
};

}  // namespace kivo
