#pragma once

#include <string>
#include <string_view>

#include "engine/core/result.h"
#include "game/sheet/bead_sheet.h"

namespace kivo {

enum class Paper { A4, Letter };

struct PaperSize {
    double widthMm;
    double heightMm;
};
PaperSize SizeOf(Paper paper);

// US Letter where a locale name's territory ("en_US.UTF-8", "es_MX") prints on it, A4 elsewhere.
Paper PaperForLocale(std::string_view localeName);
// The paper of the environment's locale for paper: LC_ALL, else LC_PAPER, else LANG.
Paper PaperFromEnvironment();

// The sheet as a PDF: the board at true size for midi beads (kSheetPegPitchMm between pegs),
// every bead a filled circle in its colour with its colour's mark, over as many pages as it
// needs with marks where neighbouring pages overlap, then the legend.
Status WriteSheetPdf(const BeadSheet& sheet, Paper paper, const std::string& path);

}  // namespace kivo
