#include "game/sheet/sheet_font.h"

#ifdef __EMSCRIPTEN__
#include <cairo-ft.h>

#include <string>

#include "engine/core/log.h"
#else
#include <fontconfig/fontconfig.h>
#endif

namespace kivo {

#ifdef __EMSCRIPTEN__
namespace {

// Where kivo/CMakeLists.txt puts the Latin letters of Debian's DejaVu Sans in the page.
constexpr const char* kFontFile = "/fonts/sheet.ttf";

// The font read into a face of its own, emboldened for bold (cairo shares one face among all
// made from the same FreeType face, so the bold one needs its own).
cairo_font_face_t* ReadFont(bool bold) {
    static FT_Library library = nullptr;
    FT_Face face = nullptr;
    if ((library == nullptr && FT_Init_FreeType(&library) != 0) || FT_New_Face(library, kFontFile, 0, &face) != 0) {
        Log::Error(std::string("Cannot read the sheet's font ") + kFontFile + ": its text is in cairo's plain font");
        return nullptr;
    }
    cairo_font_face_t* font = cairo_ft_font_face_create_for_ft_face(face, 0);
    if (bold) cairo_ft_font_face_set_synthesize(font, CAIRO_FT_SYNTHESIZE_BOLD);
    return font;
}

// Each read once, for the page's life.
cairo_font_face_t* FontFace(bool bold) {
    static cairo_font_face_t* const plain = ReadFont(false);
    static cairo_font_face_t* const emboldened = ReadFont(true);
    return bold ? emboldened : plain;
}

}  // namespace

void SelectSheetFont(cairo_t* cr, bool bold) {
    if (cairo_font_face_t* face = FontFace(bold)) cairo_set_font_face(cr, face);
}

void ReleaseSheetFonts() {}
#else
void SelectSheetFont(cairo_t* cr, bool bold) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
}

void ReleaseSheetFonts() {
    cairo_debug_reset_static_data();
    FcFini();
}
#endif

}  // namespace kivo
