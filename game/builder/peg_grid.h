#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/types.h"

namespace kivo {

// Exact nearest-point search over a fixed set of board positions: the points sit in a uniform
// grid of about one point per cell, and a search visits the cells ring by ring outwards until
// no nearer point can remain, so a search costs a few cells whatever the board's size.
class PegGrid {
public:
    // Reorders the points into cell order; searches answer with indices into that order.
    void Build(std::vector<Vec2>& points);

    // Index of a point nearest to the position (any one of several equally near), or −1 when
    // the grid is empty; its squared distance goes to distanceSquared.
    int Nearest(const std::vector<Vec2>& points, Vec2 position, float& distanceSquared) const;

private:
    int CellX(float x) const;
    int CellY(float y) const;
    void VisitCell(const std::vector<Vec2>& points, int x, int y, Vec2 position, int& best,
                   float& bestDistance) const;

    Vec2 min_{0.0f};
    Vec2 max_{0.0f};
    float cellSize_ = 1.0f;
    int columns_ = 0;
    int rows_ = 0;
    // Points of cell c are points[cellStart_[c] … cellStart_[c + 1] − 1].
    std::vector<std::uint32_t> cellStart_;
};

}  // namespace kivo
