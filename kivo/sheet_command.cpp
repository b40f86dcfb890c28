/*
 * Makes the printable sheet in one pass: parse the arguments, read and decode the piece, gather
 * the boards from the content, lay the piece out on them and write the PDF. A piece that cannot be
 * read or a sheet that cannot be written ends the command with status 1.
 */
#include "kivo/sheet_command.h"

#include <optional>
#include <ostream>

#include "engine/assets/asset_catalog.h"
#include "engine/io/files.h"
#include "engine/io/paths.h"
#include "game/builder/board_frame.h"
#include "game/finishing/simple_data_stream.h"
#include "game/sheet/sheet_pdf.h"
#include "game/sheet/sheet_sources.h"

namespace kivo {
namespace {

// An empty piece or output means it was not given; without a paper the environment decides.
struct SheetRequest {
    std::string piece;
    std::string output;
    std::string contentDir;
    std::optional<Paper> paper;
};

std::optional<SheetRequest> ParseRequest(const std::vector<std::string>& arguments, const std::string& contentDir) {
    SheetRequest request{{}, {}, contentDir, std::nullopt};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        // An option without its value matches no option branch and, starting with a dash, cannot
        // be the piece either, so it is refused; so is "--paper a3". The increment steps over the
        // value.
        if (argument == "-o" && hasValue) {
            request.output = arguments[++i];
        } else if (argument == "--content" && hasValue) {
            request.contentDir = arguments[++i];
        } else if (argument == "--paper" && hasValue && (arguments[i + 1] == "a4" || arguments[i + 1] == "letter")) {
            request.paper = arguments[++i] == "a4" ? Paper::A4 : Paper::Letter;
        } else if (request.piece.empty() && !argument.starts_with("-")) {
            // The first plain argument is the piece and a second one is refused, whereas a
            // repeated option keeps its last value.
            request.piece = argument;
        } else {
            return std::nullopt;
        }
    }
    if (request.piece.empty() || request.output.empty()) return std::nullopt;
    return request;
}

}  // namespace

int SheetCommand(const std::vector<std::string>& arguments, const std::string& defaultContentDir, std::ostream& err) {
    const std::optional<SheetRequest> request = ParseRequest(arguments, defaultContentDir);
    if (!request) {
        err << "usage: kivo sheet FILE.bytes -o OUT.pdf [--content DIR] [--paper a4|letter]\n";
        return 2;
    }
    const Result<std::vector<std::uint8_t>> bytes = ReadStoredBytes(request->piece, kMaxPieceFileBytes);
    if (!bytes.Ok()) {
        err << request->piece << ": " << bytes.error << '\n';
        return 1;
    }
    const Result<SimpleData> piece = ReadSimpleDataStream(bytes.value);
    if (!piece.Ok()) {
        err << request->piece << ": " << piece.error << '\n';
        return 1;
    }
    AssetCatalog catalog;
    SetStreamingAssetsPath(request->contentDir + "/StreamingAssets");
    // Without the content the piece still prints, on a board of its own beads.
    (void)catalog.LoadFile(request->contentDir + "/catalog.json");
    const std::vector<SheetBoard> boards = ReadAllSheetBoards(catalog, kBuilderScaleFactor);
    const BeadSheet sheet = SheetFromPiece(piece.value, boards);
    // The environment is consulted even when a paper is named, since the argument of value_or is
    // evaluated first; the named paper still wins.
    const Status written = WriteSheetPdf(sheet, request->paper.value_or(PaperFromEnvironment()), request->output);
    if (!written.Ok()) {
        err << written.error << '\n';
        return 1;
    }
    return 0;
}

}  // namespace kivo
