/*
 * Loads and unloads named scenes by running registered builder functions. A scene owns no objects:
 * the world keeps them all, and a scene finds its own by comparing each object's scene pointer.
 * LoadScene builds at once, while asynchronous requests wait in pending_ until AdvanceOperations
 * has counted their frames down; both ways end in Activate. Unload destroys a scene's roots
 * through the world before it drops the scene itself.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace kivo {

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    return world_.CreateGameObject(*this, std::move(name), std::make_unique<Transform>(), parent);
}

GameObject* Scene::CreateGameObject(std::string name, std::unique_ptr<Transform> transform, Transform* parent) {
    return world_.CreateGameObject(*this, std::move(name), std::move(transform), parent);
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : world_.objects()) {
        if (object != nullptr && object->scene() == this && object->transform().parent() == nullptr) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

// The kept scene is held apart from scenes_, so a single load does not unload it, and
// GetSceneByName and loadedSceneNames do not see it.
SceneManager::SceneManager(World& world)
    : world_(world), keptScene_(std::make_unique<Scene>(world, "DontDestroyOnLoad")) {
    keptScene_->isLoaded_ = true;
    // Objects created before any load live in a scene of their own, replaced by the first single load.
    scenes_.push_back(std::make_unique<Scene>(world, "Untitled"));
    scenes_.back()->isLoaded_ = true;
    activeScene_ = scenes_.back().get();
}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneManager::IsRegistered(std::string_view name) const { return builders_.find(name) != builders_.end(); }

namespace {

// The operation is born finished and does not enter pending_, so a caller polling isDone is not
// left waiting and can tell the outcome from failed.
std::shared_ptr<AsyncOperation> FailedOperation(const std::string& message) {
    Log::Error(message);
    auto operation = std::make_shared<AsyncOperation>();
    operation->failed = true;
    operation->isDone = true;
    operation->progress = 1.0f;
    return operation;
}

}  // namespace

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    if (!IsRegistered(name)) return FailedOperation("Scene \"" + name + "\" does not exist; nothing was loaded.");
    auto operation = std::make_shared<AsyncOperation>();
    // framesTotal stays fixed while framesLeft counts down; the latency is at least 1, which keeps
    // the progress division off zero.
    pending_.push_back(Pending{name, mode, false, loadLatencyFrames_, loadLatencyFrames_, operation});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    if (!IsLoaded(name)) return FailedOperation("Scene \"" + name + "\" is not loaded; nothing was unloaded.");
    auto operation = std::make_shared<AsyncOperation>();
    pending_.push_back(Pending{name, LoadSceneMode::Additive, true, 1, 1, operation});
    return operation;
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!IsRegistered(name)) {
        Log::Error("Scene \"" + name + "\" does not exist; nothing was loaded.");
        return nullptr;
    }
    return Activate(name, mode);
}

bool SceneManager::IsLoaded(std::string_view name) const { return GetSceneByName(name) != nullptr; }

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& scene : scenes_) {
        if (scene->name() == name && scene->isLoaded()) return scene.get();
    }
    return nullptr;
}

std::vector<std::string> SceneManager::loadedSceneNames() const {
    std::vector<std::string> names;
    for (const auto& scene : scenes_) names.push_back(scene->name());
    return names;
}

void SceneManager::AdvanceOperations() {
    if (pending_.empty()) return;
    // Index loop: a scene's builder may request further loads.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i].operation->isDone) continue;
        Pending& step = pending_[i];
        --step.framesLeft;
        // With 3 frames, the first two calls leave progress at 0.3 and 0.6; the third sets 0.9
        // just before the scene is built, and 1.0 follows once it is.
        step.operation->progress = 0.9f * static_cast<float>(step.framesTotal - step.framesLeft) /
                                   static_cast<float>(step.framesTotal);
        if (step.framesLeft > 0) continue;
        const Pending done = step;  // Activate may grow pending_
        if (done.unload) {
            // A single load may have removed the scene since the request; the operation then
            // completes with nothing left to do.
            if (Scene* scene = GetSceneByName(done.name)) Unload(*scene);
        } else {
            Activate(done.name, done.mode);
        }
        done.operation->progress = 1.0f;
        done.operation->isDone = true;
    }
    std::erase_if(pending_, [](const Pending& p) { return p.operation->isDone; });
}

Scene* SceneManager::Activate(const std::string& name, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        while (!scenes_.empty()) Unload(*scenes_.front());
    }
    scenes_.push_back(std::make_unique<Scene>(world_, name));
    Scene* scene = scenes_.back().get();
    scene->isLoaded_ = true;
    // Set before the builder runs, so on a single load the objects it creates through the world
    // without a parent land in the new scene. An additive load leaves the active scene alone
    // unless there is none.
    if (mode == LoadSceneMode::Single || activeScene_ == nullptr) activeScene_ = scene;
    world_.BeginConstruction();
    builders_.find(name)->second(*scene);
    world_.EndConstruction();
    return scene;
}

void SceneManager::Unload(Scene& scene) {
    // One root's hooks may destroy another.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* root : scene.GetRootGameObjects()) roots.emplace_back(root);
    for (const Ref<GameObject>& root : roots) world_.DestroyImmediate(root.Get());
    scene.isLoaded_ = false;
    // Erasing frees the scene, so after that its address is compared but not followed. If it was
    // the active one, the oldest remaining scene takes over.
    const Scene* gone = &scene;
    std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& s) { return s.get() == gone; });
    if (activeScene_ == gone) activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

}  // namespace kivo
