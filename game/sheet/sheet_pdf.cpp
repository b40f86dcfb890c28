/*
 * Draws a BeadSheet as a PDF at the real size of a pegboard, with a legend of its colours.
 * WriteSheetPdf scales cairo to millimetres, so the helpers work in paper millimetres, y running
 * down. It measures the board with BoardBox and then chooses: board and legend on one page if they
 * fit, otherwise overlapping tiles followed by a legend page. DrawBoard paints from the back
 * forward and takes the bead symbols from the legend, which must be built from the same sheet.
 */
#include "game/sheet/sheet_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "game/sheet/sheet_font.h"
#include "game/sheet/sheet_symbols.h"

namespace kivo {
namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
// 5.0 / 0.044 is about 113.6 mm a board unit, which puts neighbouring pegs 5 mm apart on paper.
constexpr double kMmPerBoardUnit = kSheetPegPitchMm / kSheetPegSpacing;
constexpr double kMarginMm = 12.0;
constexpr double kFooterMm = 8.0;
constexpr double kOverlapMm = 10.0;
constexpr double kBoardBorderMm = 4.0;
// A drawn bead is 4.6 mm across, under the 5 mm pitch, so neighbours stay apart.
constexpr double kBeadRadiusMm = 2.3;
constexpr double kPegRadiusMm = 0.8;
constexpr double kSymbolRadiusMm = 1.2;
constexpr double kLegendRowMm = 8.0;
constexpr double kLegendSwatchRadiusMm = 3.0;
constexpr double kTextMm = 3.6;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Territories whose printers take US Letter.
constexpr std::array<std::string_view, 14> kLetterTerritories{"US", "CA", "MX", "PH", "PR", "CL", "CO",
                                                               "VE", "CR", "GT", "NI", "PA", "SV", "DO"};

struct Point {
    double x;
    double y;
};

// Paper millimetres of a board position, as the builder shows the board: board (x, y) lies at
// world (−x, −y), and paper runs down where the world runs up.
Point OnPaper(Vec2 board) { return {-board.x * kMmPerBoardUnit, board.y * kMmPerBoardUnit}; }

struct Box {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

Box BoardBox(const BeadSheet& sheet) {
    Box box{1e30, 1e30, -1e30, -1e30};
    auto grow = [&box](Vec2 position) {
        const Point p = OnPaper(position);
        box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
    };
    for (const Vec2& peg : sheet.pegs) grow(peg);
    for (const Vec2& point : sheet.outline) grow(point);
    for (const SheetBead& bead : sheet.beads) grow(bead.position);
    // The box starts inside out, so if left still exceeds right nothing was added: an empty sheet
    // gets a box of zero size.
    if (box.left > box.right) return {};
    return {box.left - kBoardBorderMm, box.top - kBoardBorderMm, box.right + kBoardBorderMm,
            box.bottom + kBoardBorderMm};
}

void SetColour(cairo_t* cr, Color32 c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

// Black marks on light beads, white on dark ones.
bool IsLight(Color32 c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b > 140.0; }

void Circle(cairo_t* cr, Point p, double radius) {
    // Starts afresh, so cairo draws no line from the previous point to the circle; this lets
    // DrawShape collect many circles in one path.
    cairo_new_sub_path(cr);
    cairo_arc(cr, p.x, p.y, radius, 0.0, kTwoPi);
}

// A bead of scale 1 is a real bead's size; the legend draws larger ones.
void DrawBead(cairo_t* cr, Point p, Color32 color, int symbol, bool fluorescent, double scale) {
    Circle(cr, p, kBeadRadiusMm * scale);
    SetColour(cr, color);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    cairo_set_line_width(cr, 0.15);
    cairo_stroke(cr);
    // Pure red weighs 0.299 * 255, about 76, and gets a white mark; yellow weighs about 226 and
    // gets a black one.
    const double mark = IsLight(color) ? 0.0 : 1.0;
    cairo_set_source_rgb(cr, mark, mark, mark);
    DrawSheetSymbol(cr, symbol, p.x, p.y, kSymbolRadiusMm * scale);
    if (fluorescent) {
        const std::array<double, 2> dashes{0.45 * scale, 0.35 * scale};
        // Saved and restored so that the dashes don't reach later strokes. The ring's radius of
        // 1.9 lies between the symbol's 1.2 and the rim's 2.3.
        cairo_save(cr);
        cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0.0);
        cairo_set_line_width(cr, 0.3 * scale);
        Circle(cr, p, 1.9 * scale);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

void DrawOutline(cairo_t* cr, const BeadSheet& sheet, const Box& box) {
    if (sheet.outline.empty()) {
        constexpr double r = kBoardBorderMm;
        cairo_new_sub_path(cr);
        // Corners clockwise from the top right; cairo joins an arc to the one before with a
        // straight line, which gives the sides.
        cairo_arc(cr, box.right - r, box.top + r, r, -std::numbers::pi / 2.0, 0.0);
        cairo_arc(cr, box.right - r, box.bottom - r, r, 0.0, std::numbers::pi / 2.0);
        cairo_arc(cr, box.left + r, box.bottom - r, r, std::numbers::pi / 2.0, std::numbers::pi);
        cairo_arc(cr, box.left + r, box.top + r, r, std::numbers::pi, 1.5 * std::numbers::pi);
        cairo_close_path(cr);
    } else {
        for (std::size_t i = 0; i < sheet.outline.size(); ++i) {
            const Point p = OnPaper(sheet.outline[i]);
            if (i == 0) {
                cairo_move_to(cr, p.x, p.y);
            } else {
                cairo_line_to(cr, p.x, p.y);
            }
        }
        cairo_close_path(cr);
    }
    cairo_set_source_rgb(cr, 0.96, 0.96, 0.96);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
}

void DrawPegs(cairo_t* cr, const BeadSheet& sheet) {
    cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
    cairo_set_line_width(cr, 0.2);
    for (const Vec2& peg : sheet.pegs) {
        Circle(cr, OnPaper(peg), kPegRadiusMm);
        cairo_stroke(cr);
    }
}

// The pattern's shape, to colour in: a line round it, drawn as wide black discs that white ones
// cover but at the edge (wide enough to meet between diagonal neighbours), then a circle for
// every bead.
constexpr double kShapeInsideMm = 3.6;
constexpr double kShapeLineMm = 0.6;

// Diagonal neighbours lie 5 * sqrt(2), about 7.07 mm, apart, so white discs of radius 3.6 overlap
// and leave no black between them. The black discs must be finished before the first white one, or
// a bead's black would cover its neighbour's white. The circles run the same way round, so under
// cairo's default winding rule overlaps stay filled.
void DrawShape(cairo_t* cr, const BeadSheet& sheet) {
    cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
    for (const SheetBead& bead : sheet.beads) Circle(cr, OnPaper(bead.position), kShapeInsideMm + kShapeLineMm);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    for (const SheetBead& bead : sheet.beads) Circle(cr, OnPaper(bead.position), kShapeInsideMm);
    cairo_fill(cr);
}

void DrawBeadsToColourIn(cairo_t* cr, const BeadSheet& sheet) {
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
    cairo_set_line_width(cr, 0.25);
    for (const SheetBead& bead : sheet.beads) {
        Circle(cr, OnPaper(bead.position), kBeadRadiusMm);
        cairo_stroke(cr);
    }
}

void DrawBoard(cairo_t* cr, const BeadSheet& sheet, const std::vector<LegendEntry>& legend, const Box& box) {
    DrawOutline(cr, sheet, box);
    if (sheet.colouringIn) {
        DrawShape(cr, sheet);
        // The pegs follow the shape, whose filled discs would otherwise hide them.
        DrawPegs(cr, sheet);
        DrawBeadsToColourIn(cr, sheet);
        return;
    }
    DrawPegs(cr, sheet);
    for (const SheetBead& bead : sheet.beads) {
        // The lookup relies on a row for the bead's colour, which SheetLegend of this same sheet
        // provides. A colouring-in sheet has an empty legend and must return before this.
        const auto entry = std::find_if(legend.begin(), legend.end(), [&](const LegendEntry& e) { return e.color == bead.color; });
        DrawBead(cr, OnPaper(bead.position), bead.color, entry->symbol, entry->fluorescent, 1.0);
    }
}

// y is the baseline, and x the left end, or with alignRight the right end, found by subtracting
// the measured advance. The font and size must be set before measuring.
void Text(cairo_t* cr, const std::string& text, double x, double y, double size, bool alignRight = false) {
    SelectSheetFont(cr, false);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
    cairo_move_to(cr, alignRight ? x - extents.x_advance : x, y);
    cairo_show_text(cr, text.c_str());
}

int LegendColumns(const std::vector<LegendEntry>& legend) { return legend.size() > 12 ? 2 : 1; }

// Rows are rounded up and one is added for the total: 13 colours make 2 columns of 7 rows, so (7 +
// 1) * 8 + 4 = 68 mm, while 12 colours in one column take 108 mm.
double LegendHeight(const std::vector<LegendEntry>& legend) {
    const std::size_t columns = static_cast<std::size_t>(LegendColumns(legend));
    const std::size_t rows = (legend.size() + columns - 1) / columns;
    return static_cast<double>(rows + 1) * kLegendRowMm + 4.0;
}

// A row a colour, "Total" below: swatch with its mark, name, and how many beads it takes.
void DrawLegend(cairo_t* cr, const BeadSheet& sheet, const std::vector<LegendEntry>& legend, double left, double top,
                double width) {
    const int columns = LegendColumns(legend);
    const double columnWidth = width / columns;
    // Must match the row count in LegendHeight, which decides whether the legend fits. An empty
    // legend gives 0, but then the loop that divides by rows does not run.
    const std::size_t rows = (legend.size() + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns);
    const double scale = kLegendSwatchRadiusMm / kBeadRadiusMm;
    for (std::size_t i = 0; i < legend.size(); ++i) {
        const LegendEntry& entry = legend[i];
        const double x = left + columnWidth * static_cast<double>(i / rows);
        const double y = top + kLegendRowMm * (static_cast<double>(i % rows) + 0.5);
        DrawBead(cr, {x + kLegendSwatchRadiusMm, y}, entry.color, entry.symbol, entry.fluorescent, scale);
        const std::string name = entry.fluorescent ? entry.name + " (glows in the dark)" : entry.name;
        Text(cr, name, x + 2.0 * kLegendSwatchRadiusMm + 3.0, y + kTextMm * 0.35, kTextMm);
        Text(cr, std::to_string(entry.count), x + columnWidth - 6.0, y + kTextMm * 0.35, kTextMm, true);
    }
    const double totalY = top + kLegendRowMm * (static_cast<double>(rows) + 0.5) + 2.0;
    cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
    cairo_set_line_width(cr, 0.3);
    cairo_move_to(cr, left, totalY - kLegendRowMm * 0.5);
    cairo_line_to(cr, left + width - 6.0, totalY - kLegendRowMm * 0.5);
    cairo_stroke(cr);
    const std::string label = sheet.colouringIn ? "Beads to colour in" : "Total";
    Text(cr, label, left, totalY + kTextMm * 0.35, kTextMm);
    Text(cr, std::to_string(sheet.beads.size()), left + width - 6.0, totalY + kTextMm * 0.35, kTextMm, true);
}

void DashedLine(cairo_t* cr, double x0, double y0, double x1, double y1) {
    const std::array<double, 2> dashes{2.0, 1.5};
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_line_width(cr, 0.3);
    cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0.0);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A small filled triangle outside the drawing area pointing at an overlap line.
void Arrow(cairo_t* cr, double x, double y, double dx, double dy) {
    // (x, y) is the tip and (dx, dy) a unit direction along an axis. For (0, 1), pointing down,
    // the other corners are (x - 1.5, y - 3) and (x + 1.5, y - 3).
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - dx * 3.0 - dy * 1.5, y - dy * 3.0 - dx * 1.5);
    cairo_line_to(cr, x - dx * 3.0 + dy * 1.5, y - dy * 3.0 + dx * 1.5);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_fill(cr);
}

struct Tiling {
    int columns = 1;
    int rows = 1;
    double width = 0.0;   // of a page's drawing area
    double height = 0.0;
};

// n tiles cover n * area less (n - 1) overlaps, and this finds the smallest n that reaches length.
// A 400 mm board on 186 mm of width needs 390 / 176, about 2.2, so 3 tiles. area must exceed
// kOverlapMm.
int TilesFor(double length, double area) {
    if (length <= area) return 1;
    return static_cast<int>(std::ceil((length - kOverlapMm) / (area - kOverlapMm)));
}

// One page of a board larger than the paper: its part of the board, dashed lines where the
// neighbouring pages' parts begin and end (lay each over its twin), and where the page goes.
void DrawTile(cairo_t* cr, const BeadSheet& sheet, const std::vector<LegendEntry>& legend, const Box& box,
              const Tiling& tiling, int column, int row) {
    // A step is the drawing area less the overlap, so on A4 column 1 begins 176 mm along and
    // repeats the last 10 mm of column 0.
    const double originX = box.left + column * (tiling.width - kOverlapMm);
    const double originY = box.top + row * (tiling.height - kOverlapMm);
    cairo_save(cr);
    cairo_rectangle(cr, kMarginMm, kMarginMm, tiling.width, tiling.height);
    cairo_clip(cr);
    cairo_translate(cr, kMarginMm - originX, kMarginMm - originY);
    DrawBoard(cr, sheet, legend, box);
    // Lifts the clip as well, since the arrows and the caption below lie outside the drawing area.
    cairo_restore(cr);

    const double top = kMarginMm;
    const double bottom = kMarginMm + tiling.height;
    const double left = kMarginMm;
    const double right = kMarginMm + tiling.width;
    auto vertical = [&](double x) {
        DashedLine(cr, x, top, x, bottom);
        Arrow(cr, x, top - 0.5, 0.0, 1.0);
        Arrow(cr, x, bottom + 0.5, 0.0, -1.0);
    };
    auto horizontal = [&](double y) {
        DashedLine(cr, left, y, right, y);
        Arrow(cr, left - 0.5, y, 1.0, 0.0);
        Arrow(cr, right + 0.5, y, -1.0, 0.0);
    };
    if (column > 0) vertical(left + kOverlapMm);
    if (column + 1 < tiling.columns) vertical(right - kOverlapMm);
    if (row > 0) horizontal(top + kOverlapMm);
    if (row + 1 < tiling.rows) horizontal(bottom - kOverlapMm);

    const std::string where = "Row " + std::to_string(row + 1) + " of " + std::to_string(tiling.rows) + ", column " +
                              std::to_string(column + 1) + " of " + std::to_string(tiling.columns) +
                              ": lay the dashed lines of neighbouring pages over each other";
    Text(cr, where, left, bottom + kFooterMm * 0.75, kTextMm * 0.8);
}

}  // namespace

PaperSize SizeOf(Paper paper) { return paper == Paper::Letter ? PaperSize{215.9, 279.4} : PaperSize{210.0, 297.0}; }

// Takes the two letters after the underscore: en_US.UTF-8 gives US and Letter, de_DE gives DE and
// A4. A name without an underscore, such as C, gives A4, as does a territory cut short.
Paper PaperForLocale(std::string_view localeName) {
    const std::size_t underscore = localeName.find('_');
    if (underscore == std::string_view::npos) return Paper::A4;
    const std::string_view territory = localeName.substr(underscore + 1, 2);
    const bool letter = std::find(kLetterTerritories.begin(), kLetterTerritories.end(), territory) != kLetterTerritories.end();
    return letter ? Paper::Letter : Paper::A4;
}

// The first variable that is set and not empty decides, even if it names no territory: LC_ALL=C
// gives A4 whatever LANG says.
Paper PaperFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') return PaperForLocale(value);
    }
    return Paper::A4;
}

Status WriteSheetPdf(const BeadSheet& sheet, Paper paper, const std::string& path) {
    const PaperSize size = SizeOf(paper);
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), size.widthMm * kPointsPerMm, size.heightMm * kPointsPerMm);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kPointsPerMm, kPointsPerMm);

    const std::vector<LegendEntry> legend = SheetLegend(sheet);
    const Box box = BoardBox(sheet);
    const double areaWidth = size.widthMm - 2.0 * kMarginMm;
    const double areaHeight = size.heightMm - 2.0 * kMarginMm;
    const double legendHeight = LegendHeight(legend);

    // The 6 mm are the gap between board and legend. On A4 the area is 273 mm high, so with a 68
    // mm legend a board of up to 199 mm fits.
    if (box.width() <= areaWidth && box.height() + legendHeight + 6.0 <= areaHeight) {
        cairo_save(cr);
        cairo_translate(cr, kMarginMm + (areaWidth - box.width()) / 2.0 - box.left, kMarginMm - box.top);
        DrawBoard(cr, sheet, legend, box);
        cairo_restore(cr);
        DrawLegend(cr, sheet, legend, kMarginMm, kMarginMm + box.height() + 6.0, areaWidth);
        cairo_show_page(cr);
    } else {
        // The footer holds DrawTile's caption and comes off the height, leaving 265 mm on A4. A
        // board that fits by itself but not with its legend becomes one tile.
        Tiling tiling{1, 1, areaWidth, areaHeight - kFooterMm};
        tiling.columns = TilesFor(box.width(), tiling.width);
        tiling.rows = TilesFor(box.height(), tiling.height);
        for (int row = 0; row < tiling.rows; ++row) {
            for (int column = 0; column < tiling.columns; ++column) {
                DrawTile(cr, sheet, legend, box, tiling, column, row);
                cairo_show_page(cr);
            }
        }
        DrawLegend(cr, sheet, legend, kMarginMm, kMarginMm, areaWidth);
        cairo_show_page(cr);
    }

    cairo_destroy(cr);
    // Finishing writes out the rest of the file, so the status is read after it, and before the
    // surface is destroyed. A cairo surface keeps its first error, so one check here covers its
    // creation and the writing.
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    // Comes after the context and surface are gone, since cairo's static data may be reset only
    // with no cairo object left in use.
    ReleaseSheetFonts();
    if (status != CAIRO_STATUS_SUCCESS) {
        return Status::Failure("cannot write the sheet " + path + ": " + cairo_status_to_string(status));
    }
    return Status::Success();
}

}  // namespace kivo
