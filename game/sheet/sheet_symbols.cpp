/*
 * Draws the marks that stand for colours on a sheet, using cairo. The index alone selects the
 * mark: 0 to 7 are solid outlines, 8 to 15 the same outlines hollow, 16 to 23 lines and dots, and
 * from 24 on letters and then numbers. The outline helpers only build a path, which
 * DrawSheetSymbol fills or strokes, whereas LineMark and Letter paint for themselves. All sizes
 * are fractions of the radius, so marks scale with the bead.
 */
#include "game/sheet/sheet_symbols.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "game/sheet/sheet_font.h"

namespace kivo {
namespace {

// The order is part of the mark numbering: DrawSheetSymbol casts the index straight to this type,
// so moving an entry changes which mark a colour gets.
enum class Outline { Circle, Square, TriangleUp, TriangleDown, Diamond, Star, Hexagon, Plus };

// Adds a closed polygon to the path. With a positive inner, every second point is pulled in to
// that part of the radius, making a star: 5 corners and 0.45 give 10 points, 36 degrees apart, the
// odd ones at 0.45 of the radius.
void RegularPath(cairo_t* cr, double x, double y, double radius, int corners, double startAngle, double inner = 0.0) {
    const int points = inner > 0.0 ? corners * 2 : corners;
    for (int i = 0; i < points; ++i) {
        const double angle = startAngle + 2.0 * std::numbers::pi * i / points;
        const double r = inner > 0.0 && i % 2 == 1 ? radius * inner : radius;
        const double px = x + r * std::cos(angle);
        const double py = y + r * std::sin(angle);
        if (i == 0) {
            cairo_move_to(cr, px, py);
        } else {
            cairo_line_to(cr, px, py);
        }
    }
    cairo_close_path(cr);
}

void OutlinePath(cairo_t* cr, Outline shape, double x, double y, double r) {
    // Cairo's y axis runs downwards by default, so a negative quarter turn points to the top.
    constexpr double up = -std::numbers::pi / 2.0;
    switch (shape) {
        // The new sub-path keeps cairo from joining the arc to an earlier point with a line.
        case Outline::Circle: cairo_new_sub_path(cr); cairo_arc(cr, x, y, r * 0.85, 0.0, 2.0 * std::numbers::pi); break;
        case Outline::Square: cairo_rectangle(cr, x - r * 0.75, y - r * 0.75, r * 1.5, r * 1.5); break;
        // A triangle reaches r above its centre but only r / 2 below it; the shift of 0.15 r evens
        // this to 0.85 r and 0.65 r.
        case Outline::TriangleUp: RegularPath(cr, x, y + r * 0.15, r, 3, up); break;
        case Outline::TriangleDown: RegularPath(cr, x, y - r * 0.15, r, 3, -up); break;
        case Outline::Diamond: RegularPath(cr, x, y, r, 4, up); break;
        case Outline::Star: RegularPath(cr, x, y, r, 5, up, 0.45); break;
        case Outline::Hexagon: RegularPath(cr, x, y, r * 0.9, 6, 0.0); break;
        case Outline::Plus: {
            // Here a is half the width of an arm and b its length; the move and eleven lines trace
            // the twelve corners.
            const double a = r * 0.3;
            const double b = r * 0.9;
            cairo_move_to(cr, x - a, y - b);
            for (const auto& [px, py] : std::array<std::array<double, 2>, 11>{{{a, -b}, {a, -a}, {b, -a}, {b, a}, {a, a},
                                                                              {a, b}, {-a, b}, {-a, a}, {-b, a}, {-b, -a},
                                                                              {-a, -a}}}) {
                cairo_line_to(cr, x + px, y + py);
            }
            cairo_close_path(cr);
            break;
        }
    }
}

// Only extends the path, so several lines can share the one stroke at the end of LineMark.
void Line(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
}

// The marks 16…23: lines and dots, which no solid or hollow shape resembles.
void LineMark(cairo_t* cr, int mark, double x, double y, double r) {
    // An upright or level line ends at 0.8 r, and its round cap adds half the line width, 0.14 r.
    const double d = r * 0.8;
    switch (mark) {
        case 0: Line(cr, x - d, y, x + d, y); break;
        case 1: Line(cr, x, y - d, x, y + d); break;
        case 2: Line(cr, x - d, y + d, x + d, y - d); break;
        case 3: Line(cr, x - d, y - d, x + d, y + d); Line(cr, x - d, y + d, x + d, y - d); break;
        case 4: Line(cr, x - d, y - d * 0.4, x + d, y - d * 0.4); Line(cr, x - d, y + d * 0.4, x + d, y + d * 0.4); break;
        case 5: Line(cr, x - d * 0.4, y - d, x - d * 0.4, y + d); Line(cr, x + d * 0.4, y - d, x + d * 0.4, y + d); break;
        case 6:
            // Each line runs through the centre, so three of them 60 degrees apart make six arms.
            for (int i = 0; i < 3; ++i) {
                const double angle = std::numbers::pi * i / 3.0;
                Line(cr, x - d * std::cos(angle), y - d * std::sin(angle), x + d * std::cos(angle), y + d * std::sin(angle));
            }
            break;
        default:
            for (const double dx : {-0.5, 0.5}) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, x + dx * d, y, r * 0.28, 0.0, 2.0 * std::numbers::pi);
            }
            cairo_fill(cr);
            // The dots are filled already, so this case leaves before the shared stroke.
            return;
    }
    cairo_stroke(cr);
}

void Letter(cairo_t* cr, int index, double x, double y, double r) {
    // Index 0 is "A" and 25 is "Z"; 26 gives "1", 27 gives "2" and so on.
    const std::string text = index < 26 ? std::string(1, static_cast<char>('A' + index)) : std::to_string(index - 25);
    SelectSheetFont(cr, true);
    cairo_set_font_size(cr, r * (text.size() > 1 ? 1.3 : 1.8));
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // Centres the inked box, not the text origin: at x = 10 with width 6 and bearing 1 the text
    // starts at 6, so its ink spans 7 to 13.
    cairo_move_to(cr, x - extents.width / 2.0 - extents.x_bearing, y - extents.height / 2.0 - extents.y_bearing);
    cairo_show_text(cr, text.c_str());
}

}  // namespace

void DrawSheetSymbol(cairo_t* cr, int symbol, double x, double y, double radius) {
    cairo_save(cr);
    // Cairo's save and restore do not cover the path, so one left by the caller would otherwise be
    // painted with the mark.
    cairo_new_path(cr);
    cairo_set_line_width(cr, radius * 0.28);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (symbol < 8) {
        OutlinePath(cr, static_cast<Outline>(symbol), x, y, radius);
        cairo_fill(cr);
    } else if (symbol < 16) {
        // Drawn slightly smaller because half of the stroke falls outside the path.
        OutlinePath(cr, static_cast<Outline>(symbol - 8), x, y, radius * 0.9);
        cairo_stroke(cr);
    } else if (symbol < kSheetShapeSymbols) {
        LineMark(cr, symbol - 16, x, y, radius);
    } else {
        Letter(cr, symbol - kSheetShapeSymbols, x, y, radius);
    }
    cairo_restore(cr);
}

}  // namespace kivo
