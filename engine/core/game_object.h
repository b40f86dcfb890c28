/*
 * Defines the object that owns its components and finds them by type. The templates here search
 * components_ on one object, or walk up or down the Transform tree from object to object.
 * Attaching, scene changes and activation go through the private methods, which keep the cached
 * hierarchy state and the world's records in step with the tree.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace kivo {

class Scene;
class World;

// A named thing in a scene: one transform, any number of components.
// Created by the world (World::CreateGameObject, Scene::CreateGameObject).
class GameObject : public Object {
public:
    GameObject(World& world, Scene* scene, std::string name, std::unique_ptr<Transform> transform);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Transform& transform() const { return *transform_; }  // also components()[0]
    World& world() const { return *world_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // The object keeps ownership; the returned pointer is for use while the component lives.
    // Attach runs before the return, so the component is already linked to its object by then.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    // Returns the first match in the order of attachment, or null. The dynamic_cast also accepts
    // subclasses, so asking for a base such as Component gives the transform, which is always
    // first.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
        }
        return nullptr;
    }

    // Searches depth first, this object before its children. Unless includeInactive is set, an
    // inactive object ends the search of its whole branch, since nothing below it can be active in
    // the hierarchy.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : transform_->children()) {
            if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }

    // Appends to out without clearing it, which lets the recursion gather into one vector and lets
    // callers reuse theirs. The order is the object's own components first, then each child's
    // subtree.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& component : components_) {
            if (auto* typed = dynamic_cast<T*>(component.get())) out.push_back(typed);
        }
        for (Transform* child : transform_->children()) {
            child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
        }
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }

    // Starts at this object, not at its parent, and takes inactive objects into account too.
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = transform_; t != nullptr; t = t->parent()) {
            if (T* found = t->gameObject().GetComponent<T>()) return found;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Transform;
    friend class World;
    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged(bool wasActiveInHierarchy);
    void MoveToScene(Scene* scene);
    // Runs OnEnable/OnDisable (and first Awake) across the subtree after its
    // active-in-hierarchy state changed.
    void RefreshActiveInHierarchy();
    void NotifyActivation(bool nowActive);

    World* world_;
    Scene* scene_;
    std::string name_;
    // Not owning: the same transform is held by components_[0].
    Transform* transform_;
    std::vector<std::unique_ptr<Component>> components_;
    // The object's own switch, kept even while a parent is inactive.
    bool activeSelf_ = true;
    // Cached result of activeSelf_ and every ancestor's switch. An object with activeSelf_ true
    // under an inactive parent has false here, and becomes active again with the parent without
    // another SetActive.
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    int layer_ = 0;
    std::size_t worldIndex_ = 0;
};

// Shows or hides the object a reference names; a reference to none (never set, or destroyed)
// is left alone, since scenes may leave optional objects out.
inline void SetActiveIfAlive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace kivo
