#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/rotation.h"
#include "engine/math/types.h"

namespace kivo {

// Position, rotation and scale relative to a parent, with ordered children.
class Transform : public Component {
public:
    Transform* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children().size()); }
    Transform* GetChild(int index) const { return children().at(static_cast<std::size_t>(index)); }
    const std::vector<Transform*>& children() const {
        CloseChildGaps();
        return children_;
    }

    // Reparents; with keepWorld the world pose stays and the local pose changes.
    // Parenting to oneself or a descendant is refused with an error.
    void SetParent(Transform* newParent, bool keepWorld = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(childCount() - 1); }
    bool IsChildOf(const Transform& ancestor) const;
    // A direct child by name, or a path of names separated by "/".
    Transform* Find(std::string_view path) const;
    Transform& root();

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        MarkChanged();
    }
    void SetLocalRotation(const Quat& q) {
        localRotation_ = q;
        MarkChanged();
    }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        MarkChanged();
    }

    // Renewed from one process-wide counter whenever the local pose or the parent changes:
    // a cache of a world pose taken at stamp S is stale once a stamp up the chain exceeds S.
    std::uint64_t changeStamp() const { return changeStamp_; }
    static std::uint64_t latestChangeStamp() { return latestChangeStamp_; }
    // Counts every change of parent, so that a walk can tell whether a tree changed under it.
    static std::uint64_t parentChanges() { return parentChanges_; }

    // Watches are things on this object (colliders) whose world shapes a service caches. A
    // change of a transform with watches on it or below it is also the latest watched change,
    // so a cache need look at its watches only when that stamp moved.
    void AddWatch() { ShiftWatches(1); }
    void RemoveWatch() { ShiftWatches(-1); }
    static std::uint64_t latestWatchedChangeStamp() { return latestWatchedChangeStamp_; }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& worldPosition);
    void SetRotation(const Quat& worldRotation);
    void SetPositionAndRotation(const Vec3& worldPosition, const Quat& worldRotation);

    // Euler angles in degrees, each read back in [0, 360).
    Vec3 eulerAngles() const { return EulerAngles(rotation()); }
    Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(Euler(degrees)); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Euler(degrees)); }
    // Turns by Euler angles about the local axes (self) or the world axes.
    void Rotate(const Vec3& degrees, bool relativeToWorld = false);
    void Translate(const Vec3& offset, bool relativeToWorld = false);

    Mat4 localMatrix() const;
    // Kept until this transform or one above it changes: a still board is not recomputed each frame.
    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& localPoint) const;
    Vec3 InverseTransformPoint(const Vec3& worldPoint) const;
    Vec3 TransformDirection(const Vec3& localDirection) const;
    Vec3 InverseTransformDirection(const Vec3& worldDirection) const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();
    // A child that leaves only clears its place, so that thousands of siblings leaving one after
    // another (a board's pegs, a row of beads) cost time linear in their number; the places
    // close, in order, when the children are next looked at.
    void CloseChildGaps() const;
    void MarkChanged() {
        changeStamp_ = ++latestChangeStamp_;
        if (watchesBelow_ > 0) latestWatchedChangeStamp_ = changeStamp_;
        if (!worldMatrixStale_) MarkWorldMatricesStale();
    }
    // A stale transform has only stale ones below it (a matrix is renewed after its parent's),
    // so the walk stops at the first stale one it meets.
    void MarkWorldMatricesStale();
    // Adds delta to this transform's watches and to those of every ancestor.
    void ShiftWatches(std::int64_t delta);

    static inline std::uint64_t latestChangeStamp_ = 0;
    static inline std::uint64_t parentChanges_ = 0;
    static inline std::uint64_t latestWatchedChangeStamp_ = 0;
    std::uint64_t changeStamp_ = 0;
    std::int64_t watchesBelow_ = 0;  // on this object and its descendants
    Transform* parent_ = nullptr;
    mutable std::vector<Transform*> children_;  // nullptr where a child left, until the gaps close
    mutable std::size_t childGaps_ = 0;
    std::size_t siblingSlot_ = 0;  // place in the parent's children_
    mutable Mat4 localToWorld_{1.0f};
    mutable bool worldMatrixStale_ = true;
    Vec3 localPosition_{0.0f};
    Quat localRotation_ = kIdentityRotation;
    Vec3 localScale_{1.0f};
};

}  // namespace kivo
