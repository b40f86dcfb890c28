/*
 * Turns SVG text into the pegs of a board. One walk over the XML gathers both the circles and the
 * paths inside "CIRCLE" groups, and the presence of such a group picks which list is read. A
 * circle gives its centre directly, while a path is reduced to the mean of its distinct points.
 * Both readers pass scaled positions to one collector, which drops repeats and positions that are
 * not finite. An unreadable element costs only its own peg; unreadable XML, too many elements or
 * no peg at all fails the layout.
 */
#include "game/builder/peg_layout.h"

#include <bit>
#include <cmath>
#include <memory>
#include <unordered_set>
#include <utility>

#include "engine/core/log.h"
#include "engine/formats/xml_reader.h"
#include "game/builder/invariant_number.h"
#include "game/builder/position_key.h"
#include "game/builder/text_split.h"

namespace kivo {
namespace {

constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";
// The closing z is a cut too, so it does not stick to the last number: "5,6z" becomes "5,6" and
// "z".
constexpr std::string_view kSegmentStarts = "cCsSLz";

// The nodes are handles into the parsed document, which must stay alive while they are read.
struct SvgElements {
    std::vector<pugi::xml_node> circles;
    std::vector<pugi::xml_node> legacyPaths;
    bool hasCircleGroup = false;
};

bool IsCircleGroup(const XmlElement& element) {
    return element.localName == "g" && std::string_view(element.node.attribute("id").value()).find("CIRCLE") !=
                                           std::string_view::npos;
}

// One walk finds both forms. A path is taken once even inside nested
// "CIRCLE" groups: it is one peg, however many groups hold it.
SvgElements CollectSvgElements(const pugi::xml_document& document) {
    SvgElements found;
    int openGroupDepth = -1;
    ForEachXmlElement(document, [&](const XmlElement& element) {
        // An element no deeper than the open group means that group has ended: with a group at
        // depth 2, a path at depth 3 is inside and the next element at depth 2 closes it. This
        // comes before the namespace test so that a foreign element closes the group too.
        if (openGroupDepth >= 0 && element.depth <= openGroupDepth) {
            openGroupDepth = -1;
        }
        if (element.namespaceUri != kSvgNamespace) {
            return;
        }
        if (element.localName == "circle") {
            found.circles.push_back(element.node);
        } else if (element.localName == "path" && openGroupDepth >= 0) {
            found.legacyPaths.push_back(element.node);
        } else if (openGroupDepth < 0 && IsCircleGroup(element)) {
            // Only the outermost group is recorded. Taking a nested group's depth would end the
            // outer one as soon as the nested one closed, losing the paths after it.
            openGroupDepth = element.depth;
            found.hasCircleGroup = true;
        }
    });
    return found;
}

std::string ElementLabel(std::string_view kind, std::size_t index, const pugi::xml_node& node) {
    std::string label = std::string(kind) + " " + std::to_string(index + 1);
    if (const pugi::xml_attribute id = node.attribute("id")) {
        label += " (id \"" + std::string(id.value()) + "\")";
    }
    return label;
}

// A missing coordinate is 0, as SVG defines it.
std::optional<float> Coordinate(const pugi::xml_node& circle, const char* name) {
    const pugi::xml_attribute attribute = circle.attribute(name);
    // A value that is present but does not parse gives nullopt, so ReadCircles can report it
    // instead of taking it for 0.
    return attribute ? ParseInvariantFloat(attribute.value()) : 0.0f;
}

std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

std::string Negated(std::string_view number) {
    std::string text(1, '-');
    text += number;
    return text;
}

// Each piece keeps its letter at the front: "M10,20c1,2,3,4,5,6z" gives "M10,20", "c1,2,3,4,5,6"
// and "z". The search starts at 1 so that a leading letter does not cut off an empty piece.
std::vector<std::string_view> SplitBeforeSegments(std::string_view d) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t at = d.find_first_of(kSegmentStarts, 1); at != std::string_view::npos;
         at = d.find_first_of(kSegmentStarts, at + 1)) {
        pieces.push_back(d.substr(start, at - start));
        start = at;
    }
    pieces.push_back(d.substr(start));
    return pieces;
}

// The items are views into text, so a caller must keep that string alive until they are parsed.
std::vector<std::string_view> TrimmedItems(std::string_view text) {
    std::vector<std::string_view> items = Split(text, ',');
    for (std::string_view& item : items) {
        item = TrimWhiteSpace(item);
    }
    return items;
}

std::optional<Vec2> ParsePoint(std::span<const std::string_view> items) {
    if (items.size() < 2) {
        return std::nullopt;
    }
    const auto x = ParseInvariantFloat(items[0]);
    const auto y = ParseInvariantFloat(items[1]);
    if (!x || !y) {
        return std::nullopt;
    }
    return Vec2{*x, *y};
}

// Packs x into the upper 32 bits and y into the lower, so positions that differ by even one
// rounding step stay distinct.
std::uint64_t PointBits(Vec2 point) {
    // +0 and -0 are equal points; adding 0 turns -0 into +0.
    const float x = point.x + 0.0f;
    const float y = point.y + 0.0f;
    return (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(x)) << 32) | std::bit_cast<std::uint32_t>(y);
}

// An outline that ends on its start point must not count that point twice. For (0,1), (1,0),
// (2,1), (1,2), (0,1) the four distinct points give (1,1); with the repeat x would be 4/5 = 0.8.
std::optional<Vec2> MeanOfDistinct(std::span<const Vec2> points) {
    std::unordered_set<std::uint64_t> seen;
    double sumX = 0.0;
    double sumY = 0.0;
    std::size_t count = 0;
    for (const Vec2& point : points) {
        if (seen.insert(PointBits(point)).second) {
            sumX += point.x;
            sumY += point.y;
            ++count;
        }
    }
    if (count == 0) {
        return std::nullopt;
    }
    const Vec2 mean{static_cast<float>(sumX / count), static_cast<float>(sumY / count)};
    // Scaling can overflow a coordinate to infinity before it gets here, which makes the mean
    // infinite or NaN.
    if (!std::isfinite(mean.x) || !std::isfinite(mean.y)) {
        return std::nullopt;
    }
    return mean;
}

// Refers to the caller's layout and file name without owning them, so it must not outlive either.
class PegCollector {
public:
    PegCollector(std::string_view fileName, PegLayout& layout) : fileName_(fileName), layout_(layout) {}

    void Add(Vec2 peg, const std::string& label) {
        if (!std::isfinite(peg.x) || !std::isfinite(peg.y)) {
            Skip(label, "its position is out of range");
        } else if (!positions_.insert(PointBits(peg)).second) {
            Skip(label, "a peg at " + PositionKey(peg.x, peg.y) + " already exists");
        } else {
            layout_.pegs.push_back(peg);
        }
    }

    void Skip(const std::string& label, const std::string& reason) const {
        Log::Warning("Skipped " + label + " of SVG \"" + std::string(fileName_) + "\": " + reason);
    }

private:
    std::string_view fileName_;
    PegLayout& layout_;
    std::unordered_set<std::uint64_t> positions_;
};

void ReadCircles(const std::vector<pugi::xml_node>& circles, float scaleFactor, PegCollector& pegs) {
    for (std::size_t i = 0; i < circles.size(); ++i) {
        const auto x = Coordinate(circles[i], "cx");
        const auto y = Coordinate(circles[i], "cy");
        const std::string label = ElementLabel("circle", i, circles[i]);
        if (!x || !y) {
            pegs.Skip(label, "cx or cy is not a number");
            continue;
        }
        pegs.Add({*x * scaleFactor, *y * scaleFactor}, label);
    }
}

void ReadLegacyPaths(const std::vector<pugi::xml_node>& paths, float scaleFactor, PegCollector& pegs) {
    Log::Info(std::to_string(paths.size()));
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string label = ElementLabel("path", i, paths[i]);
        const Result<Vec2> centre = ParseLegacyPath(paths[i].attribute("d").value(), scaleFactor);
        if (centre.Ok()) {
            pegs.Add(centre.value, label);
        } else {
            pegs.Skip(label, centre.error);
        }
    }
}

}  // namespace

Result<PegLayout> ReadPegLayout(std::string_view fileName, std::string_view svgText, float scaleFactor) {
    using Outcome = Result<PegLayout>;
    const std::string file = "SVG \"" + std::string(fileName) + "\"";
    const Result<std::unique_ptr<pugi::xml_document>> document = ParseUntrustedXml(svgText, kMaxPegLayoutBytes);
    if (!document.Ok()) {
        return Outcome::Failure(file + " is not a readable XML document: " + document.error);
    }
    const SvgElements elements = CollectSvgElements(*document.value);
    PegLayout layout;
    // One "CIRCLE" group is enough to choose the path form, even if it holds no path; circles are
    // then not read.
    layout.legacyPaths = elements.hasCircleGroup;
    // The limit counts elements before repeats and unreadable ones are dropped, so 10001 circles
    // are refused even if some share a position.
    const std::size_t count = layout.legacyPaths ? elements.legacyPaths.size() : elements.circles.size();
    if (count > kMaxPegs) {
        return Outcome::Failure(file + " has " + std::to_string(count) + " pegs, more than the " +
                                std::to_string(kMaxPegs) + " a board may have");
    }
    PegCollector pegs(fileName, layout);
    if (layout.legacyPaths) {
        ReadLegacyPaths(elements.legacyPaths, scaleFactor, pegs);
    } else {
        ReadCircles(elements.circles, scaleFactor, pegs);
    }
    if (layout.pegs.empty()) {
        return Outcome::Failure(file + " has no pegs");
    }
    return Outcome::Success(std::move(layout));
}

// Collects the scaled start and end points of the segments, leaving out control points. One
// unreadable segment fails the whole path, because a mean over the remaining points could put the
// peg off centre.
Result<Vec2> ParseLegacyPath(std::string_view d, float scaleFactor) {
    std::vector<Vec2> points;
    for (std::string_view piece : SplitBeforeSegments(d)) {
        piece = TrimWhiteSpace(piece);
        if (piece.empty()) {
            continue;
        }
        const char command = piece[0];
        if (command == 'M' || command == 'L') {
            const std::string numbers = RemoveAll(piece, std::string_view(&command, 1));
            const auto point = ParsePoint(TrimmedItems(numbers));
            if (!point) {
                return Result<Vec2>::Failure(Quoted(piece) + " is not a point x,y");
            }
            points.push_back(*point * scaleFactor);
        } else if (command == 'C' || command == 'S' || command == 'c' || command == 's') {
            const bool relative = command == 'c' || command == 's';
            const std::string numbers = relative ? RemoveAll(RemoveAll(piece, "c"), "s")
                                                 : RemoveAll(RemoveAll(piece, "C"), "S");
            // A relative end is added to the point before it, and points.back() needs a list that
            // is not empty.
            if (relative && points.empty()) {
                return Result<Vec2>::Failure("the relative segment " + Quoted(piece) + " comes before any point");
            }
            const auto end = ParseCubic(TrimmedItems(numbers));
            if (!end) {
                return Result<Vec2>::Failure(Quoted(piece) + " is not a cubic segment");
            }
            // The previous point is already scaled, so only the offset is multiplied. At factor
            // 0.5, "M10,20" is stored as (5,10); an offset of (4,6) becomes (2,3) and the end is
            // (7,13).
            points.push_back(relative ? *end * scaleFactor + points.back() : *end * scaleFactor);
        }
    }
    const std::optional<Vec2> centre = MeanOfDistinct(points);
    if (!centre) {
        return Result<Vec2>::Failure(points.empty() ? "the path has no points" : "its position is out of range");
    }
    return Result<Vec2>::Success(*centre);
}

std::optional<Vec2> ParseCubic(std::span<const std::string_view> coords) {
    if (coords.empty()) {
        return std::nullopt;
    }
    const std::string_view last = coords.back();
    if (last.find('-') != std::string_view::npos) {
        // The end point is the last pair, so the numbers before it are not checked. In
        // "1,2,3,4,5-6" the last item splits into "5" and "6" and gives (5,-6). Empty parts are
        // dropped, so "-6" leaves one part and falls through.
        std::vector<std::string_view> parts = Split(last, '-');
        std::erase_if(parts, [](std::string_view part) { return part.empty(); });
        if (parts.size() >= 2) {
            const auto x = ParseInvariantFloat(parts[0]);
            const auto y = ParseInvariantFloat(Negated(parts[1]));
            return x && y ? std::optional<Vec2>(Vec2{*x, *y}) : std::nullopt;
        }
        // A lone negative number ("5,-6") is a plain y, read as below.
    }
    if (coords.size() < 2) {
        return std::nullopt;
    }
    std::string second(coords[coords.size() - 2]);
    // The x may still be joined to the number before it: in "1,2,3,4-5,6" the item "4-5" keeps
    // what follows its first minus, giving x = -5. A plain "-5" comes out unchanged.
    if (const auto dash = second.find('-'); dash != std::string::npos) {
        second = Negated(std::string_view(second).substr(dash + 1));
    }
    const auto x = ParseInvariantFloat(second);
    const auto y = ParseInvariantFloat(last);
    return x && y ? std::optional<Vec2>(Vec2{*x, *y}) : std::nullopt;
}

}  // namespace kivo
