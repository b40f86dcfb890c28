/*
 * Builds a balanced binary tree of boxes and refits it bottom-up. Build numbers the boxes in
 * items_, and Split reorders those numbers so that each leaf owns one contiguous run of them. All
 * nodes share one flat vector, where an inner node's two children sit side by side. Refit relies
 * on that layout and on the item order left by Build, so Build has to come first.
 */
#include "engine/physics/bounding_volume_tree.h"

#include <algorithm>
#include <numeric>

namespace kivo {
namespace {

Vec3 Centroid(const Bounds& box) { return box.Center(); }

}  // namespace

void BoundingVolumeTree::Build(std::span<const Bounds> boxes) {
    nodes_.clear();
    items_.resize(boxes.size());
    std::iota(items_.begin(), items_.end(), 0);
    if (boxes.empty()) return;
    // Only an estimate: 20 boxes end up as 15 nodes while this reserves 12, so the vector may
    // still grow during Split.
    nodes_.reserve(2 * boxes.size() / kLeafSize + 2);
    nodes_.push_back(Node{{}, 0, static_cast<std::int32_t>(boxes.size())});
    Split(0, boxes, 0);
}

// Median split along the longest axis of the item centres: balanced, so depth stays near log2(n).
void BoundingVolumeTree::Split(int nodeIndex, std::span<const Bounds> boxes, int depth) {
    // Copied out instead of held by reference, because the push_backs below can reallocate nodes_.
    const std::int32_t first = nodes_[static_cast<std::size_t>(nodeIndex)].first;
    const std::int32_t count = nodes_[static_cast<std::size_t>(nodeIndex)].count;
    const auto begin = items_.begin() + first;
    const auto end = begin + count;

    // Needs at least one item. Build returns early on none, and a split run of five or more leaves
    // two or more on each side.
    Bounds box = boxes[static_cast<std::size_t>(*begin)];
    Bounds centres{Centroid(box), Centroid(box)};
    for (auto it = begin; it != end; ++it) {
        const Bounds& item = boxes[static_cast<std::size_t>(*it)];
        box.Encapsulate(item);
        centres.Encapsulate(Centroid(item));
    }
    nodes_[static_cast<std::size_t>(nodeIndex)].box = box;
    if (count <= kLeafSize || depth >= kMaxDepth - 1) return;

    const Vec3 spread = centres.max - centres.min;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    // Halving by count rather than by position ends the recursion even when all centres coincide.
    const auto middle = begin + count / 2;
    std::nth_element(begin, middle, end, [&](std::int32_t a, std::int32_t b) {
        return Centroid(boxes[static_cast<std::size_t>(a)])[axis] < Centroid(boxes[static_cast<std::size_t>(b)])[axis];
    });

    const auto left = static_cast<std::int32_t>(nodes_.size());
    const std::int32_t leftCount = count / 2;
    nodes_.push_back(Node{{}, first, leftCount});
    nodes_.push_back(Node{{}, first + leftCount, count - leftCount});
    // From here first means the left child instead of an item, and the zero count marks the node
    // as inner.
    nodes_[static_cast<std::size_t>(nodeIndex)].first = left;
    nodes_[static_cast<std::size_t>(nodeIndex)].count = 0;
    Split(left, boxes, depth + 1);
    Split(left + 1, boxes, depth + 1);
}

// Children always come after their parent, so one backward pass refits every node.
void BoundingVolumeTree::Refit(std::span<const Bounds> boxes) {
    for (auto node = nodes_.rbegin(); node != nodes_.rend(); ++node) {
        if (node->count > 0) {
            Bounds box = boxes[static_cast<std::size_t>(items_[static_cast<std::size_t>(node->first)])];
            for (std::int32_t i = node->first + 1; i < node->first + node->count; ++i) {
                box.Encapsulate(boxes[static_cast<std::size_t>(items_[static_cast<std::size_t>(i)])]);
            }
            node->box = box;
        } else {
            node->box = nodes_[static_cast<std::size_t>(node->first)].box;
            node->box.Encapsulate(nodes_[static_cast<std::size_t>(node->first + 1)].box);
        }
    }
}

}  // namespace kivo
