/*
 * Gives PrintSheet's two print requests bodies that log a warning and make no file, sound or
 * flash.
 */
#include "engine/core/log.h"
#include "game/sheet/print_sheet.h"

namespace kivo {

void PrintSheet::PrintPiece(const std::string& /*pieceFile*/) { Log::Warning("This build makes no printable sheets."); }

void PrintSheet::PrintPattern(const std::string& /*patternName*/, bool /*grayscale*/) {
    Log::Warning("This build makes no printable sheets.");
}

}  // namespace kivo
