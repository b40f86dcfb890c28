/*
 * Turns a board description into peg coordinates, and coordinates into the text and floats the
 * builder works with. BoardPegs picks a generator by shape; each walks its rows from the smallest
 * y to the largest and places pegs about the board centre through CellPoint. Positions stay
 * integer ticks until SpacingOffset or BoardPosition converts them, the latter by way of
 * FormatSvgNumber's text.
 */
#include "tools/pegboards/board_pegs.h"

#include <algorithm>
#include <cstdlib>

#include "game/builder/invariant_number.h"

namespace kivo {
namespace {

// Twice the offset of index i from the middle of count places, in half spacings, so that an even
// count centres between two pegs.
std::int64_t HalfSpacingsFromMiddle(int i, int count) { return 2 * i - (count - 1); }

// Column 0 gets the largest x. In a row of 4 it lies -3 half spacings from the middle, so x is
// 6977000 + 150000 = 7127000. Multiplying before halving keeps the division exact, as kPegSpacing
// is even.
SvgPoint CellPoint(int column, int columns, std::int64_t rowY) {
    return {kBoardCentreX - HalfSpacingsFromMiddle(column, columns) * kPegSpacing / 2, rowY};
}

std::int64_t GridRowY(int row, int rows) { return kBoardCentreY + HalfSpacingsFromMiddle(row, rows) * kPegSpacing / 2; }

std::vector<SvgPoint> SquarePegs(int across) {
    std::vector<SvgPoint> pegs;
    for (int row = 0; row < across; ++row) {
        for (int column = 0; column < across; ++column) pegs.push_back(CellPoint(column, across, GridRowY(row, across)));
    }
    return pegs;
}

// Cells whose centre lies within across / 2 spacings of the middle: the middle row holds exactly
// `across` pegs.
std::vector<SvgPoint> DiscPegs(int across) {
    const double radius = across / 2.0;
    std::vector<SvgPoint> pegs;
    for (int row = 0; row < across; ++row) {
        for (int column = 0; column < across; ++column) {
            const double dx = column - (across - 1) / 2.0;
            const double dy = row - (across - 1) / 2.0;
            // The bound is inclusive. With across 5 the radius is 2.5: a cell at (2, 1) has 5 <=
            // 6.25 and stays, a corner at (2, 2) has 8 and goes, leaving 21 pegs.
            if (dx * dx + dy * dy <= radius * radius) pegs.push_back(CellPoint(column, across, GridRowY(row, across)));
        }
    }
    return pegs;
}

// Offset rows losing one peg per row away from the middle: six sides of (across + 1) / 2 pegs.
std::vector<SvgPoint> HexagonPegs(int across) {
    const int side = (across + 1) / 2;
    std::vector<SvgPoint> pegs;
    for (int k = 1 - side; k <= side - 1; ++k) {
        // Neighbouring rows differ by one peg, so centring each on its own count shifts it half a
        // spacing against the next, which the spacing kept by kHexRowPitch relies on. Across 5
        // gives rows of 3, 4, 5, 4 and 3.
        const int count = across - std::abs(k);
        for (int column = 0; column < count; ++column) {
            pegs.push_back(CellPoint(column, count, kBoardCentreY + k * kHexRowPitch));
        }
    }
    return pegs;
}

// Needs at least one row and equal widths, since it reads mask.front() and indexes every row by
// the same columns; ParseBoardSource refuses a mask board without them.
Result<std::vector<SvgPoint>> MaskPegs(const std::vector<std::string>& mask) {
    using Outcome = Result<std::vector<SvgPoint>>;
    const int rows = static_cast<int>(mask.size());
    const int columns = static_cast<int>(mask.front().size());
    const auto rowEmpty = [&](int row) { return mask[row].find('O') == std::string::npos; };
    const auto columnEmpty = [&](int column) {
        return std::none_of(mask.begin(), mask.end(), [&](const std::string& row) { return row[column] == 'O'; });
    };
    // Centring uses the mask's frame, so a blank border would shift the board off centre.
    if (rowEmpty(0) || rowEmpty(rows - 1) || columnEmpty(0) || columnEmpty(columns - 1)) {
        return Outcome::Failure("the mask has an empty border row or column");
    }
    std::vector<SvgPoint> pegs;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (mask[row][column] == 'O') pegs.push_back(CellPoint(column, columns, GridRowY(row, rows)));
        }
    }
    return Outcome::Success(std::move(pegs));
}

}  // namespace

std::string FormatSvgNumber(std::int64_t ticks) {
    const bool negative = ticks < 0;
    const std::int64_t magnitude = negative ? -ticks : ticks;
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / kSvgTicksPerUnit);
    // Adding 10000 before dropping the first digit keeps leading zeros: for 9110603 the remainder
    // 603 becomes 10603, then "0603", giving "911.0603".
    std::string fraction = std::to_string(kSvgTicksPerUnit + magnitude % kSvgTicksPerUnit).substr(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += '.' + fraction;
    return text;
}

Vec2 BoardPosition(SvgPoint point) {
    return Vec2{*ParseInvariantFloat(FormatSvgNumber(point.x)), *ParseInvariantFloat(FormatSvgNumber(point.y))} *
           kBuilderScaleFactor;
}

glm::dvec2 SpacingOffset(SvgPoint point) {
    return glm::dvec2(static_cast<double>(point.x - kBoardCentreX), static_cast<double>(point.y - kBoardCentreY)) /
           static_cast<double>(kPegSpacing);
}

Result<std::vector<SvgPoint>> BoardPegs(const BoardSource& board) {
    using Outcome = Result<std::vector<SvgPoint>>;
    switch (board.shape) {
        case BoardShape::Square: return Outcome::Success(SquarePegs(board.across));
        case BoardShape::Disc: return Outcome::Success(DiscPegs(board.across));
        case BoardShape::Hexagon: return Outcome::Success(HexagonPegs(board.across));
        case BoardShape::Mask: return MaskPegs(board.mask);
    }
    return Outcome::Failure("unknown shape");
}

int PegsAcross(const std::vector<SvgPoint>& pegs) {
    const auto [left, right] =
        std::minmax_element(pegs.begin(), pegs.end(), [](const SvgPoint& a, const SvgPoint& b) { return a.x < b.x; });
    // The span counts gaps, so one is added: outermost pegs 400000 ticks apart make 5 across.
    return static_cast<int>((right->x - left->x) / kPegSpacing) + 1;
}

}  // namespace kivo
