/*
 * Turns a set of peg positions into the outline of one solid plate and cuts such outlines into
 * triangles. Each peg is blurred into a density grid, the line where the density equals a fixed
 * level is traced into closed loops, and the largest loop is thinned to few points and turned to a
 * positive signed area. The polygon helpers that follow serve both this path and outside callers.
 * Lengths are in peg spacings, which the density level relies on.
 */
#include "tools/pegboards/plate_outline.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <unordered_map>

namespace kivo {
namespace {

constexpr double kBlur = 0.6;  // wide enough that a row's ripple is far below a sample step
// Five times kBlur, where a peg's weight has fallen to exp(-12.5), about 0.000004 of its peak, so
// cutting it off there leaves no visible step.
constexpr double kKernelReach = 3.0;
constexpr double kSampleStep = 0.1;
// A fifth of a sample step, so thinning moves the outline far less than the grid resolution.
constexpr double kSimplifyTolerance = 0.02;
// Bounds a cross product, not a distance, so its effect scales with the lengths of the two
// vectors.
constexpr double kCollinear = 1e-12;

// The density a half-plane of pegs has kPlateMargin past its last row: along the rows the blurred
// pegs sum to 1, across them the rows sum one by one.
double EdgeLevel() {
    double level = 0.0;
    // Starts at the last row, kPlateMargin away, and steps one spacing deeper per row until the
    // kernel has faded out. One-dimensional weights suffice because the sum along each row is
    // already about 1.
    for (double row = kPlateMargin; row < kPlateMargin + kKernelReach; row += 1.0) {
        level += std::exp(-row * row / (2.0 * kBlur * kBlur));
    }
    return level / (std::sqrt(2.0 * std::numbers::pi) * kBlur);
}

double Cross(glm::dvec2 a, glm::dvec2 b) { return a.x * b.y - a.y * b.x; }

// Samples of the blurred peg density with the edge level subtracted, so positive means inside the
// plate and the outline is where the values cross zero.
class DensityGrid {
public:
    // Needs at least one peg, since front() is read at once; PlateOutline rejects an empty list
    // first.
    explicit DensityGrid(std::span<const glm::dvec2> pegs) {
        glm::dvec2 low = pegs.front();
        glm::dvec2 high = pegs.front();
        for (const glm::dvec2& peg : pegs) {
            low = glm::min(low, peg);
            high = glm::max(high, peg);
        }
        // The extra room beyond the margin keeps the outermost samples below the level, which
        // Loops needs to find closed loops.
        const double border = kPlateMargin + 1.5;
        origin_ = low - border;
        // One sample more than there are steps: a width of 10.0 with borders is 100 steps and 101
        // columns.
        columns_ = static_cast<int>(std::ceil((high.x - low.x + 2 * border) / kSampleStep)) + 1;
        rows_ = static_cast<int>(std::ceil((high.y - low.y + 2 * border) / kSampleStep)) + 1;
        // Starting at minus the level lets Splat simply add each peg's density.
        values_.assign(static_cast<std::size_t>(columns_) * rows_, -EdgeLevel());
        for (const glm::dvec2& peg : pegs) Splat(peg);
    }

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    double At(int column, int row) const { return values_[Index(column, row)]; }
    glm::dvec2 Point(int column, int row) const { return origin_ + glm::dvec2(column, row) * kSampleStep; }
    std::size_t Index(int column, int row) const { return static_cast<std::size_t>(row) * columns_ + column; }

private:
    // Density normalised so that the inside of a square board is about 1; stored minus the level.
    void Splat(glm::dvec2 peg) {
        const double norm = 1.0 / (2.0 * std::numbers::pi * kBlur * kBlur);
        const glm::dvec2 at = (peg - origin_) / kSampleStep;
        // 3.0 / 0.1 gives 30 samples to each side; the window is then clipped to the grid so that
        // no index leaves values_.
        const int reach = static_cast<int>(std::ceil(kKernelReach / kSampleStep));
        const int c0 = std::max(0, static_cast<int>(at.x) - reach);
        const int c1 = std::min(columns_ - 1, static_cast<int>(at.x) + reach);
        const int r0 = std::max(0, static_cast<int>(at.y) - reach);
        const int r1 = std::min(rows_ - 1, static_cast<int>(at.y) + reach);
        for (int row = r0; row <= r1; ++row) {
            for (int column = c0; column <= c1; ++column) {
                const glm::dvec2 d = Point(column, row) - peg;
                values_[Index(column, row)] += norm * std::exp(-glm::dot(d, d) / (2.0 * kBlur * kBlur));
            }
        }
    }

    glm::dvec2 origin_{0.0};
    int columns_ = 0;
    int rows_ = 0;
    std::vector<double> values_;
};

// Marching squares: each crossing of the level lies on one grid edge and joins the two segments
// of the cells on either side, so the segments chain into closed loops by their edge ids.
class LevelLines {
public:
    explicit LevelLines(const DensityGrid& grid) : grid_(grid) {
        for (int row = 0; row + 1 < grid.rows(); ++row) {
            for (int column = 0; column + 1 < grid.columns(); ++column) Cell(column, row);
        }
    }

    // The grid's border lies below the level, so every crossing joins exactly two segments.
    std::vector<Polygon> Loops() const {
        // Walks from each unvisited crossing to its neighbour until it returns to a visited one.
        // Of the two ends it takes the one it did not come from; at the start, previous is kNone,
        // so the first end is taken.
        std::vector<Polygon> loops;
        std::set<std::size_t> visited;
        for (const auto& [start, ends] : links_) {
            if (visited.contains(start)) continue;
            Polygon loop;
            std::size_t previous = kNone;
            for (std::size_t current = start; visited.insert(current).second;) {
                loop.push_back(points_.at(current));
                const Ends& next = links_.at(current);
                const std::size_t following = next[0] != previous ? next[0] : next[1];
                previous = current;
                current = following;
            }
            loops.push_back(std::move(loop));
        }
        return loops;
    }

private:
    // Each grid point owns the edge to its right (even id) and the edge above it (odd id). In a
    // grid of 10 columns, point (3, 2) has index 23 and so the ids 46 and 47. Neighbouring cells
    // thus get the same id for their shared edge.
    std::size_t HorizontalEdge(int column, int row) const { return 2 * grid_.Index(column, row); }
    std::size_t VerticalEdge(int column, int row) const { return 2 * grid_.Index(column, row) + 1; }

    std::size_t Crossing(std::size_t edge, int c0, int r0, int c1, int r1) {
        if (!points_.contains(edge)) {
            const double a = grid_.At(c0, r0);
            const double b = grid_.At(c1, r1);
            // Linear interpolation to zero: with a = 0.3 and b = -0.1, t is 0.75. The callers pass
            // only edges whose ends lie on different sides of the level, so a - b is not zero.
            const double t = a / (a - b);
            points_[edge] = grid_.Point(c0, r0) + (grid_.Point(c1, r1) - grid_.Point(c0, r0)) * t;
        }
        return edge;
    }

    void Link(std::size_t a, std::size_t b) {
        Add(a, b);
        Add(b, a);
    }

    void Add(std::size_t from, std::size_t to) {
        auto& ends = links_[from];
        // Fills the first free slot, then the second; a third link would overwrite the second, so
        // each edge may be linked only twice.
        ends[ends[0] == kNone ? 0 : 1] = to;
    }

    void Cell(int c, int r) {
        const bool a = grid_.At(c, r) > 0.0;
        const bool b = grid_.At(c + 1, r) > 0.0;
        const bool cc = grid_.At(c + 1, r + 1) > 0.0;
        const bool d = grid_.At(c, r + 1) > 0.0;
        // One bit per corner inside, counter-clockwise from (c, r); a value of exactly zero counts
        // as outside. With 0 or 15 the level does not pass through the cell.
        const int index = (a ? 1 : 0) | (b ? 2 : 0) | (cc ? 4 : 0) | (d ? 8 : 0);
        if (index == 0 || index == 15) return;
        // Lambdas, so that a crossing is computed only for the edges the case below uses;
        // interpolating on an edge with both ends on one side would be meaningless.
        const auto bottom = [&] { return Crossing(HorizontalEdge(c, r), c, r, c + 1, r); };
        const auto top = [&] { return Crossing(HorizontalEdge(c, r + 1), c, r + 1, c + 1, r + 1); };
        const auto left = [&] { return Crossing(VerticalEdge(c, r), c, r, c, r + 1); };
        const auto right = [&] { return Crossing(VerticalEdge(c + 1, r), c + 1, r, c + 1, r + 1); };
        const bool centreInside =
            grid_.At(c, r) + grid_.At(c + 1, r) + grid_.At(c + 1, r + 1) + grid_.At(c, r + 1) > 0.0;
        // Complementary corner sets share a case because swapping inside and outside leaves the
        // segment where it is.
        switch (index) {
            case 1: case 14: Link(left(), bottom()); break;
            case 2: case 13: Link(bottom(), right()); break;
            case 3: case 12: Link(left(), right()); break;
            case 4: case 11: Link(right(), top()); break;
            case 6: case 9: Link(bottom(), top()); break;
            case 7: case 8: Link(left(), top()); break;
            // Opposite corners are inside, so two pairings are possible and the mean of the
            // corners decides. With 0.3 at both inside corners and -0.1 at the others the sum is
            // 0.4, so the inside corners are joined and each outside corner is cut off alone.
            case 5:
                if (centreInside) { Link(bottom(), right()); Link(top(), left()); }
                else { Link(left(), bottom()); Link(right(), top()); }
                break;
            case 10:
                if (centreInside) { Link(left(), bottom()); Link(right(), top()); }
                else { Link(bottom(), right()); Link(top(), left()); }
                break;
            default: break;
        }
    }

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    struct Ends : std::array<std::size_t, 2> {
        Ends() : std::array<std::size_t, 2>{kNone, kNone} {}
    };

    // Held by reference: the grid must outlive this object.
    const DensityGrid& grid_;
    std::unordered_map<std::size_t, glm::dvec2> points_;
    std::map<std::size_t, Ends> links_;  // ordered, so the outline starts at the same point every build
};

double DistanceToSegment(glm::dvec2 p, glm::dvec2 a, glm::dvec2 b) {
    const glm::dvec2 ab = b - a;
    const double length2 = glm::dot(ab, ab);
    // Clamping keeps the nearest point between a and b; a segment of zero length is measured as
    // the point a.
    const double t = length2 > 0.0 ? std::clamp(glm::dot(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    return glm::length(p - (a + ab * t));
}

void SimplifyChain(const Polygon& points, std::size_t first, std::size_t last, std::vector<bool>& keep) {
    double farthest = 0.0;
    std::size_t at = first;
    for (std::size_t i = first + 1; i < last; ++i) {
        const double distance = DistanceToSegment(points[i], points[first], points[last]);
        if (distance > farthest) {
            farthest = distance;
            at = i;
        }
    }
    // Everything between first and last lies within the tolerance of the chord and is dropped, as
    // keep stays false. This also ends the recursion for chains with no inner points.
    if (farthest <= kSimplifyTolerance) return;
    keep[at] = true;
    SimplifyChain(points, first, at, keep);
    SimplifyChain(points, at, last, keep);
}

// Douglas–Peucker on a closed loop, split at its first point and the point farthest from it.
Polygon Simplify(const Polygon& loop) {
    Polygon closed = loop;
    std::size_t far = 0;
    for (std::size_t i = 1; i < loop.size(); ++i) {
        if (glm::length(loop[i] - loop[0]) > glm::length(loop[far] - loop[0])) far = i;
    }
    // Repeating the first point at the end lets the second chain run back to the start; the final
    // loop covers only the original points, so the copy is not returned.
    closed.push_back(loop[0]);
    std::vector<bool> keep(closed.size(), false);
    keep[0] = keep[far] = true;
    SimplifyChain(closed, 0, far, keep);
    SimplifyChain(closed, far, closed.size() - 1, keep);
    Polygon simplified;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        if (keep[i]) simplified.push_back(loop[i]);
    }
    return simplified;
}

bool SegmentsMeet(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c, glm::dvec2 d) {
    const double d1 = Cross(b - a, c - a);
    const double d2 = Cross(b - a, d - a);
    const double d3 = Cross(d - c, a - c);
    const double d4 = Cross(d - c, b - c);
    // A proper crossing: each segment has its ends strictly on both sides of the other. Touching
    // and collinear overlap are left to onSegment, which also requires the point to lie between
    // the ends.
    if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0) return true;
    const auto onSegment = [](glm::dvec2 p, glm::dvec2 q, glm::dvec2 r) {
        return std::abs(Cross(q - p, r - p)) <= kCollinear && glm::dot(r - p, r - q) <= 0.0;
    };
    return onSegment(a, b, c) || onSegment(a, b, d) || onSegment(c, d, a) || onSegment(c, d, b);
}

// Expects a, b, c counter-clockwise; points on an edge count as inside.
bool InTriangle(glm::dvec2 p, glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
    return Cross(b - a, p - a) >= 0.0 && Cross(c - b, p - b) >= 0.0 && Cross(a - c, p - c) >= 0.0;
}

}  // namespace

Result<Polygon> PlateOutline(std::span<const glm::dvec2> pegs) {
    if (pegs.empty()) return Result<Polygon>::Failure("a plate needs at least one peg");
    const DensityGrid grid(pegs);
    std::vector<Polygon> loops = LevelLines(grid).Loops();
    const auto largest = std::max_element(loops.begin(), loops.end(), [](const Polygon& a, const Polygon& b) {
        return std::abs(SignedArea(a)) < std::abs(SignedArea(b));
    });
    if (largest == loops.end()) return Result<Polygon>::Failure("the pegs leave no outline");
    for (const Polygon& loop : loops) {
        // Loops of one level do not cross, so a single point tells whether a loop lies within the
        // largest. Those inside are holes and are dropped, leaving a solid plate; one outside
        // means a separate piece.
        if (&loop != &*largest && !Contains(*largest, loop.front())) {
            return Result<Polygon>::Failure("the pegs make a plate of " + std::to_string(loops.size()) +
                                              " separate pieces");
        }
    }
    Polygon outline = Simplify(*largest);
    if (SignedArea(outline) < 0.0) std::reverse(outline.begin(), outline.end());
    // Thinning moves edges and can make them cross even when the traced loop did not, so the
    // result is tested after it.
    if (!IsSimple(outline)) return Result<Polygon>::Failure("the simplified outline crosses itself");
    return Result<Polygon>::Success(std::move(outline));
}

// Positive when the points run counter-clockwise with y up, negative when clockwise; the closing
// edge is included.
double SignedArea(std::span<const glm::dvec2> polygon) {
    double area = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i) area += Cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    return area;
}

double DistanceToOutline(std::span<const glm::dvec2> polygon, glm::dvec2 point) {
    double nearest = INFINITY;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        nearest = std::min(nearest, DistanceToSegment(point, polygon[i], polygon[(i + 1) % polygon.size()]));
    }
    return nearest;
}

// Counts the edges crossed by a ray towards larger x; an odd count is inside. Comparing both ends
// with the same strict test counts a shared vertex once and skips horizontal edges, which also
// avoids a division by zero.
bool Contains(std::span<const glm::dvec2> polygon, glm::dvec2 point) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const glm::dvec2 a = polygon[i];
        const glm::dvec2 b = polygon[j];
        if ((a.y > point.y) != (b.y > point.y) && point.x < a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
            inside = !inside;
        }
    }
    return inside;
}

bool IsSimple(std::span<const glm::dvec2> polygon) {
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            // Neighbouring edges share an end point and would be reported as meeting; the first
            // and last edges are neighbours too.
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;
            if (SegmentsMeet(polygon[i], polygon[(i + 1) % n], polygon[j], polygon[(j + 1) % n])) return false;
        }
    }
    return n >= 3;
}

// Ear clipping: cuts off a convex corner holding no other remaining vertex and repeats with the
// rest. The triangles hold indices into polygon, and fewer than three points succeed with no
// triangles.
Result<std::vector<Triangle>> Triangulate(std::span<const glm::dvec2> polygon) {
    using Outcome = Result<std::vector<Triangle>>;
    const bool clockwise = SignedArea(polygon) < 0.0;
    std::vector<int> left(polygon.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        // Lists the corners counter-clockwise whichever way the input runs, so that a positive
        // turn always means a convex corner.
        left[i] = static_cast<int>(clockwise ? left.size() - 1 - i : i);
    }
    std::vector<Triangle> triangles;
    while (left.size() >= 3) {
        const std::size_t m = left.size();
        bool clipped = false;
        for (std::size_t i = 0; i < m && !clipped; ++i) {
            const int a = left[(i + m - 1) % m];
            const int b = left[i];
            const int c = left[(i + 1) % m];
            const double turn = Cross(polygon[b] - polygon[a], polygon[c] - polygon[b]);
            if (std::abs(turn) <= kCollinear) {
                left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));  // adds no area
                clipped = true;
                continue;
            }
            if (turn < 0.0) continue;
            const bool blocked = std::any_of(left.begin(), left.end(), [&](int p) {
                return p != a && p != b && p != c && InTriangle(polygon[p], polygon[a], polygon[b], polygon[c]);
            });
            if (blocked) continue;
            // Swapping the order back keeps the input's winding: a clockwise square lists 3, 2, 1,
            // 0 and its first triangle is 2, 3, 0.
            triangles.push_back(clockwise ? Triangle{c, b, a} : Triangle{a, b, c});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        // A full pass without removing a corner would repeat forever, so it ends in failure.
        if (!clipped) return Outcome::Failure("the outline cannot be cut into triangles");
    }
    return Outcome::Success(std::move(triangles));
}

}  // namespace kivo
