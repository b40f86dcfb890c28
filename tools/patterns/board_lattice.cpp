/*
 * Turns the bare peg positions of a board into a lattice: pegs in reading order, their offsets
 * from the centre, their neighbours and their distance from the edge. The steps build on each
 * other. The spacing comes first because offsets are measured in it, and the pegs are sorted
 * before neighbours are sought, since neighbours and edge distances refer to pegs by their sorted
 * index.
 */
#include "tools/patterns/board_lattice.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

#include "game/builder/position_key.h"

namespace kivo {
namespace {

// Neighbours on square and offset-row boards are one spacing apart; the next pegs are √2 or √3.
constexpr double kNeighbourReach = 1.05;
// Pegs whose heights differ by less than this share a row.
constexpr double kSameRow = 0.25;

// Compares each pair once. With fewer than two pegs it would return the largest float, which is
// why the caller checks the count first.
float SmallestDistance(const std::vector<Vec2>& pegs) {
    float smallest = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < pegs.size(); ++i) {
        for (std::size_t j = i + 1; j < pegs.size(); ++j)
            smallest = std::min(smallest, glm::distance(pegs[i], pegs[j]));
    }
    return smallest;
}

// Smaller differences are rounding within a row and are skipped. Square boards give 1, rows offset
// by half a spacing about 0.866; starting at 1 also caps the result there.
double SmallestRowStep(const std::vector<LatticePeg>& pegs) {
    double smallest = 1.0;
    for (std::size_t i = 0; i < pegs.size(); ++i) {
        for (std::size_t j = i + 1; j < pegs.size(); ++j) {
            const double step = std::abs(pegs[i].down - pegs[j].down);
            if (step > kSameRow) smallest = std::min(smallest, step);
        }
    }
    return smallest;
}

// Breadth first from the pegs with fewer neighbours than the inner ones.
void MeasureEdgeDistances(BoardLattice& lattice) {
    // -1 marks a peg not reached yet, and stays on a peg that no chain of neighbours joins to the
    // edge.
    lattice.edgeDistance.assign(lattice.pegs.size(), -1);
    std::deque<std::size_t> queue;
    for (std::size_t i = 0; i < lattice.pegs.size(); ++i) {
        if (lattice.neighbours[i].size() < lattice.innerNeighbours) {
            lattice.edgeDistance[i] = 0;
            queue.push_back(i);
        }
    }
    while (!queue.empty()) {
        const std::size_t peg = queue.front();
        queue.pop_front();
        for (const std::size_t next : lattice.neighbours[peg]) {
            // The queue runs in order of distance, so the first value a peg gets is its smallest.
            if (lattice.edgeDistance[next] >= 0) continue;
            lattice.edgeDistance[next] = lattice.edgeDistance[peg] + 1;
            queue.push_back(next);
        }
    }
}

}  // namespace

Result<BoardLattice> MakeBoardLattice(const std::string& board, const PegLayout& layout) {
    using Outcome = Result<BoardLattice>;
    if (layout.pegs.size() < 2) return Outcome::Failure(board + ": a board needs two pegs to have a spacing");
    BoardLattice lattice;
    lattice.board = board;
    lattice.spacing = SmallestDistance(layout.pegs);
    // The offsets below are divided by the spacing, so it must not be zero.
    if (lattice.spacing <= 0.0f) return Outcome::Failure(board + ": two pegs share a place");

    Vec2 low = layout.pegs.front();
    Vec2 high = low;
    for (const Vec2& peg : layout.pegs) {
        low = glm::min(low, peg);
        high = glm::max(high, peg);
    }
    // The middle of the pegs' bounding box, not their average, so a denser side does not pull it
    // over.
    const glm::dvec2 centre = (glm::dvec2(low) + glm::dvec2(high)) * 0.5;
    for (const Vec2& peg : layout.pegs) {
        // Board x grows to the left on screen, hence centre minus peg. With a spacing of 2 and the
        // centre at 0, a peg at x = -3 is 1.5 to the right.
        lattice.pegs.push_back({peg, PositionKey(peg.x, peg.y), (centre.x - peg.x) / lattice.spacing,
                                (peg.y - centre.y) / lattice.spacing});
    }
    // Comparing heights with a tolerance keeps a row together despite rounding. The order is
    // consistent only while separate rows lie further apart than kSameRow.
    std::sort(lattice.pegs.begin(), lattice.pegs.end(), [](const LatticePeg& a, const LatticePeg& b) {
        if (std::abs(a.down - b.down) > kSameRow) return a.down < b.down;
        return a.right < b.right;
    });
    lattice.rowPitch = SmallestRowStep(lattice.pegs);
    for (LatticePeg& peg : lattice.pegs) {
        // Doubling makes half steps whole: four columns at -1.5, -0.5, 0.5 and 1.5 become -3, -1,
        // 1 and 3.
        peg.halfColumns = static_cast<int>(std::lround(2 * peg.right));
        peg.halfRows = static_cast<int>(std::lround(2 * peg.down / lattice.rowPitch));
    }

    lattice.neighbours.resize(lattice.pegs.size());
    for (std::size_t i = 0; i < lattice.pegs.size(); ++i) {
        for (std::size_t j = 0; j < lattice.pegs.size(); ++j) {
            const double distance =
                std::hypot(lattice.pegs[i].right - lattice.pegs[j].right, lattice.pegs[i].down - lattice.pegs[j].down);
            if (i != j && distance <= kNeighbourReach) lattice.neighbours[i].push_back(j);
        }
        lattice.innerNeighbours = std::max(lattice.innerNeighbours, lattice.neighbours[i].size());
    }
    MeasureEdgeDistances(lattice);
    return Outcome::Success(std::move(lattice));
}

}  // namespace kivo
