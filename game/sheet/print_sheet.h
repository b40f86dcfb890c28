#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/sheet/bead_sheet.h"

namespace kivo {

class Image;

// The printer button's action: writes the sheet of a piece or a pattern into the folder "KIVO"
// of the player's documents, as "sheet.pdf" or, never replacing one, "sheet (2).pdf", …, shows
// that it was made as a photo does (the white flash and the camera sound) and opens it in the
// desktop's viewer where there is one. A page offers it as a download named "sheet.pdf" instead.
// The scene builder sets flash and svgScaleFactor.
class PrintSheet : public Behaviour {
public:
    static constexpr const char* kFolder = "KIVO";
    static constexpr float kFlashSeconds = 0.25f;

    Ref<Image> flash;
    float svgScaleFactor = 1.0f;  // SVG units to board units, as the builder reads its boards
    std::string fileName = "sheet.pdf";

    // The piece of that file, on the board that carries it.
    void PrintPiece(const std::string& pieceFile);
    // The pattern "Patterns/<name>" on its board; a grayscale one as a shape to colour in.
    void PrintPattern(const std::string& patternName, bool grayscale);

    // Where the last sheet was saved (on the web, the download it was offered as); empty before
    // the first.
    const std::string& LastSheet() const { return lastSheet_; }

private:
    void Print(const BeadSheet& sheet);
    Routine Flash();

    std::string lastSheet_;
};

}  // namespace kivo
