#include "tools/pegboards/peg_svg.h"

#include <cmath>
#include <initializer_list>

#include "game/builder/peg_layout.h"

namespace kivo {
namespace {

constexpr std::int64_t kDrawnRadius = 35000;  // 3.5 units: rings of neighbours never touch
constexpr std::int64_t kRadiusStep = 100;
constexpr int kRadiusTries = 80;
constexpr double kCircleKappa = 0.5523;  // cubic control distance of a quarter circle, per radius

std::string Header(std::string_view title) {
    const std::string width = FormatSvgNumber((2 * kBoardCentreX + kSvgTicksPerUnit - 1) / kSvgTicksPerUnit *
                                              kSvgTicksPerUnit);
    const std::string height = FormatSvgNumber((2 * kBoardCentreY + kSvgTicksPerUnit - 1) / kSvgTicksPerUnit *
                                               kSvgTicksPerUnit);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + width + "\" height=\"" + height +
           "\" viewBox=\"0 0 " + width + " " + height + "\">\n  <title>" + std::string(title) + "</title>\n";
}

std::string Pair(std::int64_t x, std::int64_t y) { return FormatSvgNumber(x) + "," + FormatSvgNumber(y); }

void Append(std::string& d, char command, std::initializer_list<std::string> parts) {
    d += command;
    for (const std::string& part : parts) d += part;
}

// The reader averages float points that were scaled one by one, which can land a float step away
// from the circle form's position; of the rings a little smaller than the drawn one, the first
// that reads back exactly is taken, so both forms give every peg the same position key.
Result<std::string> ExactPegPath(SvgPoint centre) {
    const Vec2 wanted = BoardPosition(centre);
    for (int i = 0; i < kRadiusTries; ++i) {
        const std::string d = LegacyPegPath(centre, kDrawnRadius - i * kRadiusStep);
        const Result<Vec2> read = ParseLegacyPath(d, kBuilderScaleFactor);
        if (read.Ok() && read.value == wanted) return Result<std::string>::Success(d);
    }
    return Result<std::string>::Failure("no ring around the peg at " + Pair(centre.x, centre.y) +
                                          " reads back to its position");
}

}  // namespace

std::string CircleSvg(std::string_view title, const std::vector<SvgPoint>& pegs) {
    std::string svg = Header(title) + "  <g id=\"pegs\" fill=\"#c8c8c8\">\n";
    const std::string radius = FormatSvgNumber(kDrawnRadius);
    for (const SvgPoint& peg : pegs) {
        svg += "    <circle cx=\"" + FormatSvgNumber(peg.x) + "\" cy=\"" + FormatSvgNumber(peg.y) + "\" r=\"" +
               radius + "\"/>\n";
    }
    return svg + "  </g>\n</svg>\n";
}

Result<std::string> LegacyPathSvg(std::string_view title, const std::vector<SvgPoint>& pegs) {
    std::string svg = Header(title);
    int row = 0;
    for (std::size_t i = 0; i < pegs.size(); ++i) {
        if (i == 0 || pegs[i].y != pegs[i - 1].y) {
            if (i > 0) svg += "  </g>\n";
            svg += "  <g id=\"CIRCLES_ROW_" + std::to_string(++row) + "\" fill=\"#c8c8c8\">\n";
        }
        Result<std::string> path = ExactPegPath(pegs[i]);
        if (!path.Ok()) return Result<std::string>::Failure(path.error);
        svg += "    <path d=\"" + path.value + "\"/>\n";
    }
    if (!pegs.empty()) svg += "  </g>\n";
    return Result<std::string>::Success(svg + "</svg>\n");
}

std::string LegacyPegPath(SvgPoint centre, std::int64_t radius) {
    const std::int64_t x = centre.x;
    const std::int64_t y = centre.y;
    const std::int64_t r = radius;
    const auto k = static_cast<std::int64_t>(std::llround(kCircleKappa * static_cast<double>(r)));
    std::string d;
    Append(d, 'M', {Pair(x + r, y)});                                                    // right
    Append(d, 'C', {Pair(x + r, y + k), ",", Pair(x + k, y + r), ",", Pair(x, y + r)});  // to the bottom
    Append(d, 'S', {Pair(x - r, y + k), ",", Pair(x - r, y)});                            // to the left
    Append(d, 'c', {"0-", FormatSvgNumber(k), ",", FormatSvgNumber(r - k), "-", FormatSvgNumber(r), ",",
                    FormatSvgNumber(r), "-", FormatSvgNumber(r)});                       // to the top
    Append(d, 'S', {Pair(x + r, y - k), ",", Pair(x + r, y)});                            // back to the start
    d += 'z';
    return d;
}

}  // namespace kivo
