#pragma once

#include <cairo.h>

namespace kivo {

// The sheet's one typeface, a sans-serif, plain or bold: fontconfig's on the desktop; on the web,
// which has no fontconfig, the font the page carries (DejaVu Sans, Debian's sans-serif).
void SelectSheetFont(cairo_t* cr, bool bold);

// Lets go of what drawing text has cached, once a sheet is done: on the desktop cairo's and
// fontconfig's caches (a sheet is printed rarely, so they are not held, and reported as leaks,
// for ever); the page keeps its font for the next sheet.
void ReleaseSheetFonts();

}  // namespace kivo
