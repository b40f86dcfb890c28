#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kivo {

class GameObject;
class Scene;
class Transform;
class World;

// Builds a scene's objects and sets their fields; the objects' Awake and
// OnEnable run when the builder has returned, so they see every field set.
using SceneBuilder = std::function<void(Scene&)>;

enum class LoadSceneMode { Single, Additive };

// A load or unload in progress; completes over several frames.
struct AsyncOperation {
    float progress = 0.0f;
    bool isDone = false;
    bool failed = false;
};

class Scene {
public:
    Scene(World& world, std::string name) : world_(world), name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    bool isLoaded() const { return isLoaded_; }
    World& world() const { return world_; }

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    GameObject* CreateGameObject(std::string name, std::unique_ptr<Transform> transform, Transform* parent = nullptr);
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class SceneManager;
    World& world_;
    std::string name_;
    bool isLoaded_ = false;
};

// Scenes by name: a registry of builders, the loaded scenes, and loads that
// finish at the end of a later frame.
class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    void Register(std::string name, SceneBuilder builder);
    bool IsRegistered(std::string_view name) const;

    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    // Builds a scene at once (start-up, tests).
    Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

    bool IsLoaded(std::string_view name) const;
    Scene* GetSceneByName(std::string_view name) const;
    Scene* activeScene() const { return activeScene_; }
    Scene& keptScene() { return *keptScene_; }
    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return scenes_; }
    std::vector<std::string> loadedSceneNames() const;

    // Frames a load takes before its scene is built (tests set it).
    void SetLoadLatencyFrames(int frames) { loadLatencyFrames_ = frames < 1 ? 1 : frames; }

    // Called by the world at the end of each frame.
    void AdvanceOperations();

private:
    struct Pending {
        std::string name;
        LoadSceneMode mode;
        bool unload;
        int framesLeft;
        int framesTotal;
        std::shared_ptr<AsyncOperation> operation;
    };

    Scene* Activate(const std::string& name, LoadSceneMode mode);
    void Unload(Scene& scene);

    World& world_;
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> keptScene_;
    Scene* activeScene_ = nullptr;
    std::vector<Pending> pending_;
    int loadLatencyFrames_ = 3;
};

}  // namespace kivo
