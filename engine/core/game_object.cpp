#include "engine/core/game_object.h"

#include "engine/core/world.h"

namespace kivo {

GameObject::GameObject(World& world, Scene* scene, std::string name, std::unique_ptr<Transform> transform)
    : world_(&world), scene_(scene), name_(std::move(name)), transform_(transform.get()) {
    transform->gameObject_ = this;
    // Room for the few components an object usually has, so that adding them does not grow the list each time.
    components_.reserve(4);
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    if (auto* behaviour = AsBehaviour(raw)) world_->RegisterBehaviour(behaviour);
}

void GameObject::OnParentChanged(bool /*wasActiveInHierarchy*/) {
    // With no parent the object keeps the scene it was in.
    if (Transform* parent = transform_->parent()) MoveToScene(parent->gameObject().scene());
    RefreshActiveInHierarchy();
}

void GameObject::MoveToScene(Scene* scene) {
    scene_ = scene;
    for (Transform* child : transform_->children()) child->gameObject().MoveToScene(scene);
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_->parent();
    const bool parentActive = parent == nullptr || parent->gameObject().activeInHierarchy_;
    const bool nowActive = activeSelf_ && parentActive;
    // Children depend on this object only through activeInHierarchy_, so an unchanged value ends
    // the walk here.
    if (nowActive == activeInHierarchy_) return;
    activeInHierarchy_ = nowActive;
    NotifyActivation(nowActive);
    // Hooks may reparent or destroy children: walk a copy.
    const std::vector<Transform*> children = transform_->children();
    for (Transform* child : children) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::NotifyActivation(bool nowActive) {
    // Index loop: a hook may add components to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        auto* behaviour = AsBehaviour(components_[i].get());
        if (behaviour == nullptr) continue;
        if (nowActive) {
            world_->AwakeAndEnable(behaviour);
        } else {
            if (behaviour->enabledCalled_) {
                behaviour->enabledCalled_ = false;
                behaviour->OnDisable();
            }
            world_->routines().StopAllOwnedBy(behaviour);
        }
        if (activeInHierarchy_ != nowActive) return;  // a hook flipped us back
    }
}

}  // namespace kivo
