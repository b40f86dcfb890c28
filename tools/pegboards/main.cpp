// pegboards: turns the board sources of content/ into the builder's peg layouts and back plates,
// reads every layout back as the game does, and writes the catalog fragment of the plates.
//   pegboards --root CONTENT_SOURCE --out CONTENT_BUILD --streaming STREAMING_ASSETS
//             --catalog FRAGMENT [--verbose] BOARD…
// Each BOARD is a path under --root ("pegboards/stjerne.board"). Its layout goes to
// SVG/<name>.svg under --streaming and its plate to pegboards/<name>.json under --out; the
// fragment lists each plate at "Pegboards/<name>" with the kind "backplate" (format in
// back_plate.h).
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/files.h"
#include "tools/content_catalog/catalog_file.h"
#include "tools/content_catalog/tool_arguments.h"
#include "tools/pegboards/back_plate.h"
#include "tools/pegboards/board_pegs.h"
#include "tools/pegboards/board_source.h"
#include "tools/pegboards/layout_check.h"
#include "tools/pegboards/peg_svg.h"

namespace kivo {
namespace {

struct Options {
    std::string root;
    std::string out;
    std::string streaming;
    std::string catalog;
    bool verbose = false;
    std::vector<std::string> boards;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    const ToolArguments arguments{
        .values = {{"--root", &options.root}, {"--out", &options.out}, {"--streaming", &options.streaming},
                   {"--catalog", &options.catalog}},
        .switches = {{"--verbose", &options.verbose}},
        .inputs = &options.boards};
    if (Status parsed = ParseToolArguments(argc, argv, arguments); !parsed.Ok()) {
        std::fprintf(stderr, "pegboards: %s\n", parsed.error.c_str());
        return false;
    }
    if (options.root.empty() || options.out.empty() || options.streaming.empty() || options.catalog.empty() ||
        options.boards.empty()) {
        std::fprintf(stderr,
                     "usage: pegboards --root DIR --out DIR --streaming DIR --catalog FILE [--verbose] BOARD...\n");
        return false;
    }
    return true;
}

// Writes one board's layout and plate; returns its catalog entry, or fails naming the board.
Result<nlohmann::json> Generate(const Options& options, const std::string& sourcePath) {
    using Outcome = Result<nlohmann::json>;
    const std::string name = std::filesystem::path(sourcePath).stem().string();
    Result<std::string> text = ReadAllText(options.root + "/" + sourcePath);
    if (!text.Ok()) return Outcome::Failure(text.error);
    Result<BoardSource> board = ParseBoardSource(name, text.value);
    if (!board.Ok()) return Outcome::Failure(board.error);
    Result<std::vector<SvgPoint>> pegs = BoardPegs(board.value);
    if (!pegs.Ok()) return Outcome::Failure(name + ": " + pegs.error);
    if (pegs.value.empty()) return Outcome::Failure(name + ": the board has no pegs");
    if (const int across = PegsAcross(pegs.value); across != board.value.across) {
        return Outcome::Failure(name + ": the board is " + std::to_string(across) + " pegs across, not " +
                               std::to_string(board.value.across));
    }

    const std::string svgName = name + ".svg";
    const bool legacy = board.value.form == PegForm::LegacyPath;
    Result<std::string> svg = legacy ? LegacyPathSvg(name, pegs.value)
                                       : Result<std::string>::Success(CircleSvg(name, pegs.value));
    if (!svg.Ok()) return Outcome::Failure(svgName + ": " + svg.error);
    const std::vector<std::string> faults = CheckPegLayout(svgName, svg.value, pegs.value, board.value.form);
    if (!faults.empty()) return Outcome::Failure(svgName + ": " + faults.front());
    Result<BackPlate> plate = MakeBackPlate(board.value, pegs.value);
    if (!plate.Ok()) return Outcome::Failure(name + " back plate: " + plate.error);

    const std::string plateFile = "pegboards/" + name + ".json";
    if (Status written = WriteGeneratedFile(options.streaming + "/SVG/" + svgName, svg.value); !written.Ok()) {
        return Outcome::Failure(written.error);
    }
    if (Status written = WriteGeneratedFile(options.out + "/" + plateFile, BackPlateJson(plate.value));
        !written.Ok()) {
        return Outcome::Failure(written.error);
    }
    if (options.verbose) {
        std::printf("%s: %zu pegs, %d across, %s form, plate of %zu points, turn angle %.2f°\n", name.c_str(),
                    pegs.value.size(), board.value.across, legacy ? "legacy path" : "circle",
                    plate.value.outline.size(), PlateTurnAngle(board.value.plateRot));
    }
    return Outcome::Success({{"address", "Pegboards/" + name}, {"file", plateFile}, {"kind", "backplate"}});
}

int Run(const Options& options) {
    // Reading the layouts back logs through the game's log; its faults are reported here instead.
    Log::SetEchoToStandardError(false);
    nlohmann::json assets = nlohmann::json::array();
    for (const std::string& board : options.boards) {
        Result<nlohmann::json> entry = Generate(options, board);
        if (!entry.Ok()) {
            std::fprintf(stderr, "pegboards: %s\n", entry.error.c_str());
            return 1;
        }
        assets.push_back(entry.value);
    }
    if (Status written = WriteCatalogFile(options.catalog, assets); !written.Ok()) {
        std::fprintf(stderr, "pegboards: %s\n", written.error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace kivo

int main(int argc, char** argv) {
    kivo::Options options;
    if (!kivo::ParseOptions(argc, argv, options)) return 2;
    return kivo::Run(options);
}
