/*
 * Holds a tree of local poses and works out world poses from it on demand. A world-space setter
 * converts its argument through the parent, stores only local values and calls MarkChanged, which
 * stamps the transform and marks the cached matrices at and below it as stale. The next
 * localToWorldMatrix call rebuilds what it needs, parents first. The position, rotation and scale
 * getters bypass that cache and recurse up the parent chain. A sibling list may hold null gaps
 * after a child leaves, so code that needs true indices closes them first.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace kivo {

Transform& Component::transform() const { return gameObject_->transform(); }

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    if (newParent != nullptr && (newParent == this || newParent->IsChildOf(*this))) {
        Log::Error("Cannot parent \"" + gameObject().name() + "\" under itself or its own child.");
        return;
    }
    // Counted only once the move is certain; World::DestroyNow compares this counter to learn
    // whether hooks changed the tree.
    ++parentChanges_;
    const bool wasActive = gameObject().activeInHierarchy();
    // The world pose must be read before detaching, while the old parent chain still defines it.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();

    DetachFromParent();
    parent_ = newParent;
    if (parent_ != nullptr) {
        siblingSlot_ = parent_->children_.size();
        parent_->children_.push_back(this);
        // The new ancestors take over the watches that DetachFromParent took off the old ones.
        if (watchesBelow_ != 0) parent_->ShiftWatches(watchesBelow_);
    }

    if (keepWorld) {
        SetPositionAndRotation(worldPosition, worldRotation);
        const Vec3 parentScale = parent_ != nullptr ? parent_->lossyScale() : Vec3(1.0f);
        // Divided per component, matching lossyScale: world scale 2 under a parent of scale 4
        // gives local scale 0.5.
        localScale_ = worldScale / parentScale;
    }
    // Needed even without keepWorld: the local pose is the same, but the world pose now follows
    // another parent.
    MarkChanged();
    gameObject().OnParentChanged(wasActive);
}

void Transform::DetachFromParent() {
    if (parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    siblings[siblingSlot_] = nullptr;
    ++parent_->childGaps_;
    // Trailing gaps go at once. From [A, B, C], B leaving gives [A, null, C] with one gap; C
    // leaving then pops both ends and gives [A] with none.
    while (!siblings.empty() && siblings.back() == nullptr) {
        siblings.pop_back();
        --parent_->childGaps_;
    }
    // Must come before parent_ is cleared, as the walk up starts there.
    if (watchesBelow_ != 0) parent_->ShiftWatches(-watchesBelow_);
    parent_ = nullptr;
    MarkChanged();
}

void Transform::ShiftWatches(std::int64_t delta) {
    for (Transform* t = this; t != nullptr; t = t->parent_) t->watchesBelow_ += delta;
}

void Transform::CloseChildGaps() const {
    if (childGaps_ == 0) return;
    std::erase(children_, nullptr);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->siblingSlot_ = i;
    childGaps_ = 0;
}

int Transform::GetSiblingIndex() const {
    if (parent_ == nullptr) return 0;
    // Closing the gaps may renumber siblingSlot_, so it is read afterwards.
    parent_->CloseChildGaps();
    return static_cast<int>(siblingSlot_);
}

void Transform::SetSiblingIndex(int index) {
    if (parent_ == nullptr) return;
    parent_->CloseChildGaps();
    auto& siblings = parent_->children_;
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(siblingSlot_));
    // Clamped to the size without this child, so a too large index means last. Moving A to 2 in
    // [A, B, C, D] leaves [B, C, D], then gives [B, C, A, D]; only slots 0 to 2 are renumbered.
    const auto clamped = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(clamped), this);
    const std::size_t first = std::min(clamped, siblingSlot_);
    const std::size_t last = std::max(clamped, siblingSlot_);
    for (std::size_t i = first; i <= last; ++i) siblings[i]->siblingSlot_ = i;
}

// A transform counts as a child of itself, since the walk starts at this.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children()) {
        if (child->gameObject().name() != head) continue;
        if (slash == std::string_view::npos) return child;
        // A failed branch does not end the search: with two children named "arm", "arm/hand" is
        // still found if only the second has a "hand".
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return *t;
}

Vec3 Transform::position() const {
    return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    return parent_ != nullptr ? parent_->rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::lossyScale() const {
    return parent_ != nullptr ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vec3& worldPosition) {
    localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
    MarkChanged();
}

void Transform::SetRotation(const Quat& worldRotation) {
    localRotation_ = parent_ != nullptr ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation;
    MarkChanged();
}

void Transform::SetPositionAndRotation(const Vec3& worldPosition, const Quat& worldRotation) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
}

void Transform::Rotate(const Vec3& degrees, bool relativeToWorld) {
    const Quat turn = Euler(degrees);
    if (relativeToWorld) {
        // A world turn multiplies from the left, a local one from the right.
        SetRotation(turn * rotation());
    } else {
        SetLocalRotation(localRotation_ * turn);
    }
}

void Transform::Translate(const Vec3& offset, bool relativeToWorld) {
    // TransformDirection applies rotation but no scale, so an offset of length 1 moves one world
    // unit even under a scaled parent.
    SetPosition(position() + (relativeToWorld ? offset : TransformDirection(offset)));
}

Mat4 Transform::localMatrix() const {
    // Points are scaled, then rotated, then moved, the same order as in TransformPoint.
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 Transform::localToWorldMatrix() const {
    if (worldMatrixStale_) {
        localToWorld_ = parent_ != nullptr ? parent_->localToWorldMatrix() * localMatrix() : localMatrix();
        worldMatrixStale_ = false;
    }
    return localToWorld_;
}

void Transform::MarkWorldMatricesStale() {
    worldMatrixStale_ = true;
    for (Transform* child : children_) {
        // Walks the raw list, so gaps are skipped here rather than closed.
        if (child != nullptr && !child->worldMatrixStale_) child->MarkWorldMatricesStale();
    }
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::TransformPoint(const Vec3& localPoint) const {
    const Vec3 inParent = localPosition_ + localRotation_ * (localScale_ * localPoint);
    return parent_ != nullptr ? parent_->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(const Vec3& worldPoint) const {
    return Vec3(worldToLocalMatrix() * Vec4(worldPoint, 1.0f));
}

Vec3 Transform::TransformDirection(const Vec3& localDirection) const { return rotation() * localDirection; }

Vec3 Transform::InverseTransformDirection(const Vec3& worldDirection) const {
    return glm::inverse(rotation()) * worldDirection;
}

}  // namespace kivo
