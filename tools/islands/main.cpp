// islands: turns each island's pack list and look in content/ into its island asset: a wide
// picture with a stand under every pack, the glow and bead pictures, and the packs' places and
// initial states.
//   islands --root CONTENT_SOURCE --out CONTENT_BUILD --catalog FRAGMENT ISLAND…
// Each ISLAND names islands/<ISLAND>.packs and islands/<ISLAND>.look under --root; it becomes
// islands/<ISLAND>.json with islands/<ISLAND>.png at "Islands/<ISLAND>" (kind "island"); the
// islands' badges become atlases/IslandBadges.json with its PNG at "Atlasses/IslandBadges".
#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/io/files.h"
#include "engine/io/png.h"
#include "tools/content_catalog/catalog_file.h"
#include "tools/content_catalog/tool_arguments.h"
#include "tools/islands/island_layout.h"
#include "tools/islands/island_picture.h"
#include "tools/patterns/atlas_writer.h"

namespace kivo {
namespace {

// ParseOptions requires each of these to be filled, so the rest of the tool uses them without
// testing for empty strings.
struct Options {
    std::string root;
    std::string out;
    std::string catalog;
    // Bare names such as "Traffic", without folder or extension: BuildIsland appends ".packs" and
    // ".look" for the sources and ".png" and ".json" for the output.
    std::vector<std::string> islands;
};

// The argument table holds pointers into options, so the parser writes its findings straight
// there. On false the reason has already gone to standard error, and main has just the exit code
// left to give.
bool ParseOptions(int argc, char** argv, Options& options) {
    const ToolArguments arguments{
        .values = {{"--root", &options.root}, {"--out", &options.out}, {"--catalog", &options.catalog}},
        .switches = {},
        .inputs = &options.islands};
    if (Status parsed = ParseToolArguments(argc, argv, arguments); !parsed.Ok()) {
        std::fprintf(stderr, "islands: %s\n", parsed.error.c_str());
        return false;
    }
    if (options.root.empty() || options.out.empty() || options.catalog.empty() || options.islands.empty()) {
        std::fprintf(stderr, "usage: islands --root DIR --out DIR --catalog FILE ISLAND...\n");
        return false;
    }
    return true;
}

// The glow and the bead sit in a strip below the picture.
void Place(RgbaImage& atlas, const RgbaImage& part, int x, int y) {
    // Rows are copied one by one because a row of the part is part.width long while the atlas
    // moves on by atlas.width. Pixels are replaced, not blended, and nothing is clipped: the
    // caller must choose x and y so that the whole part lies inside the atlas.
    for (int row = 0; row < part.height; ++row) {
        std::copy_n(part.pixels.begin() + static_cast<std::ptrdiff_t>(row) * part.width, part.width,
                    atlas.pixels.begin() + static_cast<std::ptrdiff_t>(y + row) * atlas.width + x);
    }
}

// Serves as file name, image name and catalog address at once, so the three change together.
constexpr const char* kBadgeAtlas = "IslandBadges";
constexpr int kBadgeSize = 128;

// Both sources are read and parsed before anything is painted or written, so a mistake in either
// leaves this island's output files as they were. The catalog entry is appended last, once the PNG
// and the JSON are both on disk.
Status BuildIsland(const Options& options, const BeadPalette& palette, const std::string& island,
                     nlohmann::json& entries, std::vector<AtlasSprite>& badges) {
    const std::string source = options.root + "/islands/" + island;
    Result<std::string> packsText = ReadAllText(source + ".packs");
    if (!packsText.Ok()) return Status::Failure(packsText.error);
    Result<PackList> packs = ParsePackList(island, packsText.value);
    // Parse errors get the island and extension in front, as in "Traffic.packs …"; read errors are
    // passed on as ReadAllText words them.
    if (!packs.Ok()) return Status::Failure(island + ".packs " + packs.error);
    Result<std::string> lookText = ReadAllText(source + ".look");
    if (!lookText.Ok()) return Status::Failure(lookText.error);
    Result<IslandLook> look = ParseIslandLook(lookText.value, palette);
    if (!look.Ok()) return Status::Failure(island + ".look " + look.error);

    // The badge is painted at the full picture's height, so the look's pixel coordinates mean the
    // same in both, and comes out kBadgeSize across. Its sprite name is the bare island name.
    badges.push_back({island, PaintBadge(look.value, IslandLayout::kHeight, kBadgeSize)});
    // The number of packs decides the picture's width. The same layout goes to the painter and to
    // the JSON, which keeps the painted stands and the written places together.
    const IslandLayout layout = LayOutPacks(packs.value.packs.size());
    const RgbaImage picture = PaintIsland(look.value, layout.width, IslandLayout::kHeight, layout.standCentres);
    // The 128 extra rows hold the glow, 128 by 128 from x = 0, and beside it the bead, 32 wide
    // from x = 128. The strip therefore takes up 160 pixels of the atlas's width.
    RgbaImage atlas{layout.width, IslandLayout::kHeight + 128,
                    std::vector<Color32>(static_cast<std::size_t>(layout.width) * (IslandLayout::kHeight + 128))};
    Place(atlas, picture, 0, 0);
    Place(atlas, PaintGlow(Color32{255, 244, 170, 255}, 128), 0, IslandLayout::kHeight);
    // The offsets of glow and bead are not among the arguments of IslandAssetJson below, so moving
    // them here does not change what it is told.
    Place(atlas, PaintBead(look.value.bead, 32), 128, IslandLayout::kHeight);

    Result<std::vector<std::uint8_t>> png = EncodePng(atlas.width, atlas.height, atlas.pixels);
    if (!png.Ok()) return Status::Failure(png.error);
    const std::string file = "islands/" + island;
    if (Status written = WriteGeneratedFile(options.out + "/" + file + ".png", png.value); !written.Ok()) {
        return written;
    }
    // The image is named without its folder because both files are written into islands/.
    const std::string json = IslandAssetJson(packs.value, layout, island + ".png").dump(1);
    if (Status written = WriteGeneratedFile(options.out + "/" + file + ".json", json); !written.Ok()) return written;
    entries.push_back({{"address", "Islands/" + island}, {"file", file + ".json"}, {"kind", "island"}});
    return Status::Success();
}

// Every island's badge in one atlas, "Atlasses/IslandBadges": the strip on each island shows
// the others'.
Status WriteBadgeAtlas(const Options& options, const std::vector<AtlasSprite>& badges, nlohmann::json& entries) {
    const std::string tag = kBadgeAtlas;
    // Packing refuses two sprites of one name, so an island given twice on the command line fails
    // here, after its own files have been written.
    Result<AtlasFiles> atlas = PackSpriteAtlas(tag + ".png", badges);
    if (!atlas.Ok()) return Status::Failure(atlas.error);
    const std::string index = "atlases/" + tag + ".json";
    if (Status written = WriteGeneratedFile(options.out + "/" + index, atlas.value.indexJson); !written.Ok()) {
        return written;
    }
    if (Status written = WriteGeneratedFile(options.out + "/atlases/" + tag + ".png", atlas.value.png);
        !written.Ok()) {
        return written;
    }
    // The catalog names the index file; the PNG is reached through the image name inside that
    // index.
    entries.push_back({{"address", "Atlasses/" + tag}, {"file", index}, {"kind", "atlas"}});
    return Status::Success();
}

// The palette comes first because each look is parsed against it. The islands then add to the
// shared entries and badges, and the catalog is written last, so a run that fails earlier does not
// touch the catalog file.
int Run(const Options& options) {
    // Returns the exit code, so that a caller can report and leave in one statement.
    const auto fail = [](const std::string& message) {
        std::fprintf(stderr, "islands: %s\n", message.c_str());
        return 1;
    };
    Result<std::string> paletteText = ReadAllText(options.root + "/motifs/palette.colors");
    if (!paletteText.Ok()) return fail(paletteText.error);
    Result<BeadPalette> palette = BeadPalette::Parse(paletteText.value);
    if (!palette.Ok()) return fail(palette.error);
    nlohmann::json entries = nlohmann::json::array();
    std::vector<AtlasSprite> badges;
    for (const std::string& island : options.islands) {
        if (Status built = BuildIsland(options, palette.value, island, entries, badges); !built.Ok()) {
            return fail(built.error);
        }
    }
    if (Status written = WriteBadgeAtlas(options, badges, entries); !written.Ok()) return fail(written.error);
    if (Status written = WriteCatalogFile(options.catalog, entries); !written.Ok()) return fail(written.error);
    return 0;
}

}  // namespace
}  // namespace kivo

// Exit codes: 2 for bad arguments, 1 for a failed build, 0 for success.
int main(int argc, char** argv) {
    kivo::Options options;
    if (!kivo::ParseOptions(argc, argv, options)) return 2;
    return kivo::Run(options);
}
