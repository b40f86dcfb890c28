// uiatlas: draws the UI art of content/ui from its SVG sources into the sprite atlas the game's
// buttons, panels and loading screen take their sprites from.
//   uiatlas --root UI_SOURCE --out CONTENT_BUILD --catalog FRAGMENT SPRITE_LIST
// SPRITE_LIST (under --root) names each sprite and its layers; the atlas becomes
// atlases/UI.json with atlases/UI.png, at the address "Atlasses/UI" (kind "atlas").
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/io/files.h"
#include "tools/content_catalog/catalog_file.h"
#include "tools/content_catalog/tool_arguments.h"
#include "tools/patterns/atlas_writer.h"
#include "tools/uiatlas/sprite_list.h"
#include "tools/uiatlas/svg_raster.h"

namespace kivo {
namespace {

// The tag names both output files, the PNG name handed to the packer and the catalog address, so
// changing it renames them all together.
constexpr const char* kAtlasTag = "UI";

// Filled by ParseOptions and only read by Run. Apart from root, these are used as they stand; the
// sprite list is looked up under root.
struct Options {
    std::string root;
    std::string out;
    std::string catalog;
    std::vector<std::string> lists;
};

// Reports its own error on stderr before returning false, so main only has to turn the result into
// an exit code.
bool ParseOptions(int argc, char** argv, Options& options) {
    // The table holds pointers into options, so the parsed values land straight in the caller's
    // struct; options has to outlive the parse.
    const ToolArguments arguments{
        .values = {{"--root", &options.root}, {"--out", &options.out}, {"--catalog", &options.catalog}},
        .switches = {},
        .inputs = &options.lists};
    if (Status parsed = ParseToolArguments(argc, argv, arguments); !parsed.Ok()) {
        std::fprintf(stderr, "uiatlas: %s\n", parsed.error.c_str());
        return false;
    }
    // An option that was left out is still an empty string here, which is how a missing one is
    // noticed. Exactly one list is taken because Run uses only lists.front().
    if (options.root.empty() || options.out.empty() || options.catalog.empty() || options.lists.size() != 1) {
        std::fprintf(stderr, "usage: uiatlas --root DIR --out DIR --catalog FILE SPRITE_LIST\n");
        return false;
    }
    return true;
}

// Everything is read, drawn and packed before the first write, so a bad list or SVG leaves the
// output folder untouched. The catalog fragment comes last: it is written only once the index and
// picture it stands for are in place.
Status Run(const Options& options) {
    const std::string listFile = options.root + "/" + options.lists.front();
    Result<std::string> text = ReadAllText(listFile);
    if (!text.Ok()) return Status::Failure(text.error);
    Result<std::vector<UiSpriteRecipe>> recipes = ParseSpriteList(text.value);
    if (!recipes.Ok()) return Status::Failure(listFile + ": " + recipes.error);
    std::vector<AtlasSprite> sprites;
    for (const UiSpriteRecipe& recipe : recipes.value) {
        Result<RgbaImage> image = RasteriseLayers(options.root, recipe.layers);
        if (!image.Ok()) return Status::Failure(recipe.name + ": " + image.error);
        sprites.push_back({recipe.name, std::move(image.value)});
    }
    const std::string tag = kAtlasTag;
    // The packer gets the bare file name "UI.png" without "atlases/", while the PNG itself is
    // written to that folder beside the JSON.
    Result<AtlasFiles> atlas = PackSpriteAtlas(tag + ".png", sprites);
    if (!atlas.Ok()) return Status::Failure(atlas.error);
    const std::string index = "atlases/" + tag + ".json";
    if (Status written = WriteGeneratedFile(options.out + "/" + index, atlas.value.indexJson); !written.Ok())
        return written;
    if (Status written = WriteGeneratedFile(options.out + "/atlases/" + tag + ".png", atlas.value.png);
        !written.Ok()) {
        return written;
    }
    // The nested braces make an array holding one object with three keys. Its "file" is relative
    // to the --out folder, since index carries no options.out.
    const nlohmann::json entries =
        nlohmann::json::array({{{"address", "Atlasses/" + tag}, {"file", index}, {"kind", "atlas"}}});
    return WriteCatalogFile(options.catalog, entries);
}

}  // namespace
}  // namespace kivo

// Exit codes: 2 for a wrong command line, 1 when the atlas could not be made, 0 on success.
int main(int argc, char** argv) {
    kivo::Options options;
    if (!kivo::ParseOptions(argc, argv, options)) return 2;
    if (kivo::Status made = kivo::Run(options); !made.Ok()) {
        std::fprintf(stderr, "uiatlas: %s\n", made.error.c_str());
        return 1;
    }
    return 0;
}
