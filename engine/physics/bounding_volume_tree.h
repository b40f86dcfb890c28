#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/shape_casts.h"

namespace kivo {

// A bounding-volume hierarchy over a list of boxes, for casts along rays. Built once for a set of
// boxes and refitted in place when they move, so a frame with moving colliders allocates nothing.
class BoundingVolumeTree {
public:
    void Build(std::span<const Bounds> boxes);
    // The boxes moved but are the same set, in the same order, as at the last Build.
    void Refit(std::span<const Bounds> boxes);

    // Calls visit(index) for every box that the ray, grown by inflate on all sides, meets
    // before maxDistance; visit returns the distance of a confirmed hit (or a negative number)
    // so that farther boxes are skipped. Nearer subtrees are visited first.
    template <class Visit>
    void Cast(const Vec3& origin, const Vec3& direction, float inflate, float maxDistance, Visit&& visit) const;

private:
    struct Node {
        Bounds box;
        std::int32_t first = 0;  // a leaf's first item, or an inner node's left child (right is first + 1)
        std::int32_t count = 0;  // items in a leaf; 0 for an inner node
    };
    static constexpr int kLeafSize = 4;
    static constexpr int kMaxDepth = 64;

    void Split(int nodeIndex, std::span<const Bounds> boxes, int depth);
    static Bounds Grown(const Bounds& box, float by) { return Bounds{box.min - Vec3(by), box.max + Vec3(by)}; }

    std::vector<Node> nodes_;
    std::vector<std::int32_t> items_;
};

template <class Visit>
void BoundingVolumeTree::Cast(const Vec3& origin, const Vec3& direction, float inflate, float maxDistance,
                              Visit&& visit) const {
    if (nodes_.empty()) return;
    const Vec3 inverse(1.0f / direction.x, 1.0f / direction.y, 1.0f / direction.z);
    float limit = maxDistance;
    std::int32_t stack[kMaxDepth * 2];
    int top = 0;
    if (RayEntersBounds(origin, inverse, Grown(nodes_[0].box, inflate), limit) >= 0.0f) stack[top++] = 0;
    while (top > 0) {
        const Node& node = nodes_[static_cast<std::size_t>(stack[--top])];
        if (RayEntersBounds(origin, inverse, Grown(node.box, inflate), limit) < 0.0f) continue;
        if (node.count > 0) {
            for (std::int32_t i = node.first; i < node.first + node.count; ++i) {
                const float hit = visit(items_[static_cast<std::size_t>(i)]);
                if (hit >= 0.0f && hit < limit) limit = hit;
            }
            continue;
        }
        const std::int32_t left = node.first;
        const std::int32_t right = node.first + 1;
        const float leftEnter =
            RayEntersBounds(origin, inverse, Grown(nodes_[static_cast<std::size_t>(left)].box, inflate), limit);
        const float rightEnter =
            RayEntersBounds(origin, inverse, Grown(nodes_[static_cast<std::size_t>(right)].box, inflate), limit);
        // Push the farther child first so the nearer one is searched first and tightens the limit.
        if (leftEnter >= 0.0f && rightEnter >= 0.0f) {
            const bool leftFirst = leftEnter <= rightEnter;
            stack[top++] = leftFirst ? right : left;
            stack[top++] = leftFirst ? left : right;
        } else if (leftEnter >= 0.0f) {
            stack[top++] = left;
        } else if (rightEnter >= 0.0f) {
            stack[top++] = right;
        }
    }
}

}  // namespace kivo
