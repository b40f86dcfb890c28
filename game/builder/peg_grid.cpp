#include "game/builder/peg_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kivo {

void PegGrid::Build(std::vector<Vec2>& points) {
    columns_ = rows_ = 0;
    cellStart_.assign(1, 0);
    if (points.empty()) return;

    min_ = max_ = points.front();
    for (const Vec2& point : points) {
        min_ = glm::min(min_, point);
        max_ = glm::max(max_, point);
    }
    const Vec2 extent = max_ - min_;
    const float count = static_cast<float>(points.size());
    // About one point per cell; never finer than the longer side split per point, so a thin
    // board gets no more cells than about three per point.
    cellSize_ = std::max(std::sqrt(extent.x * extent.y / count), std::max(extent.x, extent.y) / count);
    if (!(cellSize_ > 0.0f) || !std::isfinite(cellSize_)) cellSize_ = 1.0f;
    columns_ = static_cast<int>(extent.x / cellSize_) + 1;
    rows_ = static_cast<int>(extent.y / cellSize_) + 1;

    const std::size_t cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    std::vector<std::uint32_t> cellOf(points.size());
    cellStart_.assign(cells + 1, 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        cellOf[i] = static_cast<std::uint32_t>(CellY(points[i].y) * columns_ + CellX(points[i].x));
        ++cellStart_[cellOf[i] + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];

    std::vector<Vec2> ordered(points.size());
    std::vector<std::uint32_t> next(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t i = 0; i < points.size(); ++i) ordered[next[cellOf[i]]++] = points[i];
    points = std::move(ordered);
}

int PegGrid::Nearest(const std::vector<Vec2>& points, Vec2 position, float& distanceSquared) const {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    if (columns_ == 0) {
        distanceSquared = bestDistance;
        return best;
    }
    // Every point is at least as far from the position as from its nearest point of the grid's
    // box, plus the way there: the search runs around that point with this as a head start.
    const Vec2 inside = glm::clamp(position, min_, max_);
    const Vec2 outside = position - inside;
    const float outsideSquared = glm::dot(outside, outside);
    const int cx = CellX(position.x);
    const int cy = CellY(position.y);
    for (int ring = 0;; ++ring) {
        if (ring > 0) {
            // Cells of this ring are a whole ring away on one axis: at least ring − 1 cells.
            const float gap = static_cast<float>(ring - 1) * cellSize_;
            if (gap * gap + outsideSquared >= bestDistance) break;
        }
        const int left = cx - ring;
        const int right = cx + ring;
        const int bottom = cy - ring;
        const int top = cy + ring;
        if (left < 0 && bottom < 0 && right >= columns_ && top >= rows_) break;
        for (int x = std::max(left, 0); x <= std::min(right, columns_ - 1); ++x) {
            if (bottom >= 0) VisitCell(points, x, bottom, position, best, bestDistance);
            if (top < rows_ && top != bottom) VisitCell(points, x, top, position, best, bestDistance);
        }
        for (int y = std::max(bottom + 1, 0); y <= std::min(top - 1, rows_ - 1); ++y) {
            if (left >= 0) VisitCell(points, left, y, position, best, bestDistance);
            if (right < columns_ && right != left) VisitCell(points, right, y, position, best, bestDistance);
        }
    }
    distanceSquared = bestDistance;
    return best;
}

namespace {

// Clamped before the conversion, so a position far off the board (or not a number) stays a cell.
int CellIndex(float offset, float cellSize, int cells) {
    const float cell = std::floor(offset / cellSize);
    if (!(cell > 0.0f)) return 0;
    return cell >= static_cast<float>(cells - 1) ? cells - 1 : static_cast<int>(cell);
}

}  // namespace

int PegGrid::CellX(float x) const { return CellIndex(x - min_.x, cellSize_, columns_); }

int PegGrid::CellY(float y) const { return CellIndex(y - min_.y, cellSize_, rows_); }

void PegGrid::VisitCell(const std::vector<Vec2>& points, int x, int y, Vec2 position, int& best,
                        float& bestDistance) const {
    const std::size_t cell = static_cast<std::size_t>(y) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(x);
    for (std::uint32_t i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) {
        const Vec2 to = points[i] - position;
        const float distance = glm::dot(to, to);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
}

}  // namespace kivo
