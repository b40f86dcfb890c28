#pragma once

#include <cairo.h>

namespace kivo {

// The marks that tell a sheet's colours apart without colour: plain shapes first, solid and
// hollow, then letters. Every index gives a mark of its own.
inline constexpr int kSheetShapeSymbols = 24;

// Draws mark `symbol` centred on (x, y), fitting a circle of that radius, in the current source.
void DrawSheetSymbol(cairo_t* cr, int symbol, double x, double y, double radius);

}  // namespace kivo
