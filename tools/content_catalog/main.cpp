// content_catalog: merges the catalog fragments of the content generators into the one catalog
// the game loads.
//   content_catalog --out CATALOG FRAGMENT…
// Every fragment is a catalog ({"assets": [{"address", "file", "kind"}, …]}) whose files are
// relative to CATALOG's folder. The merge fails, naming the fragment, on an entry the game could
// not load, on a file that is not there, and on an address two entries claim.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/asset_catalog.h"
#include "engine/io/files.h"
#include "tools/content_catalog/catalog_file.h"

namespace kivo {
namespace {

// Where each address came from, for the message when another fragment claims it.
using Claims = std::map<std::string, std::string>;

Status AddFragment(const std::string& fragment, const std::string& root, Claims& claims, nlohmann::json& assets) {
    Result<std::string> text = ReadAllText(fragment);
    if (!text.Ok()) return Status::Failure(text.error);
    // The game's own reader decides what a valid entry is.
    AssetCatalog check;
    if (Status parsed = check.Parse(text.value); !parsed.Ok()) return Status::Failure(fragment + ": " + parsed.error);
    const nlohmann::json document = nlohmann::json::parse(text.value);
    for (const nlohmann::json& entry : document.at("assets")) {
        const std::string address = entry.at("address").get<std::string>();
        const std::string file = entry.at("file").get<std::string>();
        if (!FileExists(root + "/" + file)) {
            return Status::Failure(fragment + ": \"" + address + "\" names " + file + ", which was not generated");
        }
        const auto [claim, fresh] = claims.emplace(address, fragment);
        if (!fresh) {
            return Status::Failure(fragment + ": the address \"" + address + "\" is already listed by " + claim->second);
        }
        assets.push_back(entry);
    }
    return Status::Success();
}

int Run(const std::string& out, const std::vector<std::string>& fragments) {
    const std::string parent = std::filesystem::path(out).parent_path().string();
    const std::string root = parent.empty() ? "." : parent;
    Claims claims;
    nlohmann::json assets = nlohmann::json::array();
    for (const std::string& fragment : fragments) {
        if (Status added = AddFragment(fragment, root, claims, assets); !added.Ok()) {
            std::fprintf(stderr, "content_catalog: %s\n", added.error.c_str());
            return 1;
        }
    }
    std::sort(assets.begin(), assets.end(),
              [](const nlohmann::json& a, const nlohmann::json& b) { return a.at("address") < b.at("address"); });
    if (Status written = WriteCatalogFile(out, assets); !written.Ok()) {
        std::fprintf(stderr, "content_catalog: %s\n", written.error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace kivo

int main(int argc, char** argv) {
    if (argc < 3 || std::string(argv[1]) != "--out") {
        std::fprintf(stderr, "usage: content_catalog --out CATALOG FRAGMENT...\n");
        return 2;
    }
    return kivo::Run(argv[2], std::vector<std::string>(argv + 3, argv + argc));
}
