/*
 * Makes a printable PDF from a stored piece or a named pattern and hands it to the player. Both
 * entry points gather a BeadSheet and pass it to Print, which draws a draft, copies it out or
 * offers it as a download, remembers the place and starts the flash. A failing step ends the run
 * before the later ones, so sound, flash and viewer follow a saved sheet.
 */
#include "game/sheet/print_sheet.h"

#include "engine/assets/asset_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/device/document_viewer.h"
#include "engine/device/user_folders.h"
#include "engine/io/files.h"
#include "engine/io/paths.h"
#include "engine/math/color.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "game/audio/audio_manager.h"
#include "game/finishing/simple_data_stream.h"
#include "game/sheet/sheet_pdf.h"
#include "game/sheet/sheet_sources.h"

namespace kivo {
namespace {

// The largest board's sheet is a few hundred kilobytes.
constexpr std::size_t kMaxSheetBytes = 64 * 1024 * 1024;

}  // namespace

void PrintSheet::PrintPiece(const std::string& pieceFile) {
    const Result<std::vector<std::uint8_t>> bytes = ReadStoredBytes(pieceFile, kMaxPieceFileBytes);
    // A failed read is passed on as a failed parse, so one check below reports either error.
    const Result<SimpleData> piece =
        bytes.Ok() ? ReadSimpleDataStream(bytes.value) : Result<SimpleData>::Failure(bytes.error);
    if (!piece.Ok()) {
        Log::Error("Failed to load file. Reason: " + piece.error);
        return;
    }
    const AssetCatalog& catalog = gameObject().world().Service<AssetLoader>().catalog();
    Print(SheetFromPiece(piece.value, ReadAllSheetBoards(catalog, svgScaleFactor)));
}

void PrintSheet::PrintPattern(const std::string& patternName, bool grayscale) {
    const AssetCatalog& catalog = gameObject().world().Service<AssetLoader>().catalog();
    const std::optional<PatternConfig> pattern = ReadPatternNow(catalog, patternName);
    // A pattern or board that cannot be read ends the call before anything is written.
    if (!pattern) return;
    const std::optional<SheetBoard> board = ReadSheetBoard(catalog, pattern->pegBoardFile, svgScaleFactor);
    if (!board) return;
    Print(SheetFromPattern(*pattern, *board, grayscale));
}

void PrintSheet::Print(const BeadSheet& sheet) {
    // Drawn in the data folder first, so that the documents folder only ever gets whole sheets.
    const std::string draft = PersistentDataPath() + "/Sheet/" + fileName;
    if (const Status made = CreateDirectory(PersistentDataPath() + "/Sheet"); !made.Ok()) {
        Log::Error("Failed to save the sheet. Reason: " + made.error);
        return;
    }
    if (const Status written = WriteSheetPdf(sheet, PaperFromEnvironment(), draft); !written.Ok()) {
        Log::Error("Failed to save the sheet. Reason: " + written.error);
        return;
    }
#ifdef __EMSCRIPTEN__
    // A page has no documents folder of the player's: the browser offers the sheet as a download.
    const Result<std::string> saved = UserFolders::OfferDownload(draft, fileName, "application/pdf", kMaxSheetBytes);
#else
    const Result<std::string> saved =
        UserFolders::SaveFreshCopy(draft, UserFolders::DocumentsFolder() + "/" + kFolder, fileName, kMaxSheetBytes);
#endif
    if (!saved.Ok()) {
        Log::Error("Failed to save the sheet. Reason: " + saved.error);
        return;
    }
    // Set on success, so after a failure LastSheet still gives the sheet before.
    lastSheet_ = saved.value;
    Log::Info("Saved the sheet to " + saved.value);
    StartCoroutine(Flash());
#ifndef __EMSCRIPTEN__
    DocumentViewer::Open(saved.value);
#endif
}

Routine PrintSheet::Flash() {
    if (AudioManager* audio = AudioManager::Instance()) audio->SFXphoto();
    // The image is optional; without it the sound alone marks the sheet.
    if (!flash) co_return;
    // Made transparent before it is shown, so no earlier colour appears for a moment.
    flash->color = Color{1.0f, 1.0f, 1.0f, 0.0f};
    flash->gameObject().SetActive(true);
    TweenAlpha(*flash, 1.0f, kFlashSeconds).SetEase(Ease::InOutCubic).SetLoops(2, LoopType::PingPong);
    // Two loops of 0.25 s take the alpha to 1 and back, so the wait is 0.5 s. The image can go
    // away meanwhile, hence the second test of flash.
    co_await Seconds(2.0 * kFlashSeconds);
    if (flash) flash->gameObject().SetActive(false);
}

}  // namespace kivo
