#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace kivo {

// The places in the frame where engine services hook in, in frame order.
enum class FramePhase {
    ReadInput,     // after the clock advanced
    DeliverLoads,  // completed asynchronous work, on the main thread
    Advance,       // after routines: tweens, then spinning bodies
    Render,        // after LateUpdate
    kCount
};

// A per-world engine service (tweens, input, physics, assets…), created on
// first use through World::Service<T>() and destroyed with the world.
class WorldService {
public:
    virtual ~WorldService() = default;
};

// A factory for an object tree (our "prefab"): builds it in the given scene
// and returns its root.
using Template = std::function<GameObject*(Scene&)>;

struct WorldOptions {
    double fixedStep = 1.0 / 60.0;
};

// Owns the scenes and their objects and runs the frame:
//  1. clock, input  2. completed loads  3. Start  4. Update  5. routines, invokes
//  6. tweens, physics  7. LateUpdate  8. render  9. end-of-frame routines
// 10. destroys and scene activations.
class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game code runs in; the most recently created one.
    static World& Current();
    static World* CurrentOrNull();

    // One frame at the fixed step, or with a measured delta (window runs).
    void Step();
    void Step(double deltaSeconds);
    void StepFrames(int frames);
    void StepSeconds(double seconds);

    double time() const { return time_; }
    float deltaTime() const { return static_cast<float>(deltaTime_); }
    std::uint64_t frameCount() const { return frameCount_; }
    double fixedStep() const { return options_.fixedStep; }
    void SetFixedStep(double step) { options_.fixedStep = step; }

    SceneManager& scenes() { return *scenes_; }
    RoutineScheduler& routines() { return *routines_; }

    // A new object in the active scene (or under parent, in its scene).
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    GameObject* CreateGameObject(Scene& scene, std::string name, std::unique_ptr<Transform> transform,
                                 Transform* parent);
    GameObject* Instantiate(const Template& factory, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(const Template& factory, Transform* parent = nullptr);

    // Destroy takes effect at the end of the frame; DestroyImmediate at once.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    void DontDestroyOnLoad(GameObject* object);

    // Searches every loaded scene (kept objects included) in creation order.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& object : objects_) {
            if (object == nullptr || (!includeInactive && !object->activeInHierarchy())) continue;
            if (T* found = object->GetComponent<T>()) return found;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& object : objects_) {
            if (object == nullptr || (!includeInactive && !object->activeInHierarchy())) continue;
            for (const auto& component : object->components()) {
                if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
            }
        }
        return found;
    }

    // The first active object of that name, or a "/"-separated path from a root.
    GameObject* Find(std::string_view nameOrPath) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    template <class T>
    T& Service() {
        auto found = services_.find(std::type_index(typeid(T)));
        if (found != services_.end()) return static_cast<T&>(*found->second);
        auto service = std::make_unique<T>(*this);
        T& ref = *service;
        services_.emplace(std::type_index(typeid(T)), std::move(service));
        serviceOrder_.push_back(std::type_index(typeid(T)));
        return ref;
    }

    // Services hook into the frame; lower order runs first within a phase.
    void OnPhase(FramePhase phase, int order, std::function<void()> hook);

    // Thread-safe: fn runs on the main thread at step 2 of a coming frame.
    void PostToMainThread(std::function<void()> fn);

    // While a construction scope is open, new behaviours wait for Awake until
    // it closes (scene builders and templates set fields first).
    void BeginConstruction();
    void EndConstruction();

private:
    friend class GameObject;
    friend class Behaviour;
    struct Hook {
        int order;
        std::function<void()> fn;
    };
    struct PendingInvoke {
        std::uint64_t id;
        Ref<Object> owner;
        double dueTime;
        std::uint64_t createdFrame;
        std::function<void()> fn;
    };

    void RegisterBehaviour(Behaviour* behaviour);
    void AwakeAndEnable(Behaviour* behaviour);
    void QueueStartIfReady(Behaviour* behaviour);
    void AddRunning(Behaviour* behaviour);
    void ForgetBehaviour(Behaviour* behaviour);
    void RunPhase(FramePhase phase);
    void DeliverPosted();
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunInvokes();
    void FlushDestroys();
    void Compact();
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void StopRoutinesOf(const std::vector<GameObject*>& subtree);
    std::uint64_t AddInvoke(Behaviour& owner, float delay, std::function<void()> fn);
    void CancelInvokes(const Object* owner, std::uint64_t id);

    WorldOptions options_;
    double time_ = 0.0;
    double deltaTime_ = 0.0;
    std::uint64_t frameCount_ = 0;

    // A behaviour waiting for its Start, by registration order.
    struct StartEntry {
        std::uint64_t sequence;
        Ref<Behaviour> behaviour;
        friend bool operator>(const StartEntry& a, const StartEntry& b) { return a.sequence > b.sequence; }
    };

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::uint64_t nextSequence_ = 0;
    // Ready for Start: awake, active and enabled, not started; a min-heap by sequence.
    std::vector<StartEntry> startQueue_;
    // Started behaviours that still take Update or LateUpdate, by sequence; nullptr where one went.
    struct RunningEntry {
        std::uint64_t sequence;
        Behaviour* behaviour;
    };
    std::vector<RunningEntry> running_;
    bool needsCompaction_ = false;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<Ref<Behaviour>> awaitingConstruction_;
    int constructionDepth_ = 0;
    std::vector<PendingInvoke> invokes_;
    std::uint64_t nextInvokeId_ = 1;

    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<SceneManager> scenes_;
    std::unordered_map<std::type_index, std::unique_ptr<WorldService>> services_;
    std::vector<std::type_index> serviceOrder_;
    std::vector<Hook> hooks_[static_cast<int>(FramePhase::kCount)];
    std::vector<std::pair<FramePhase, Hook>> hooksAddedWhileRunning_;
    bool runningPhase_ = false;

    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> postedDelivering_;

    World* previousCurrent_ = nullptr;
};

// Game-facing shorthands on the current world.
GameObject* Instantiate(const Template& factory, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const Template& factory, Transform* parent = nullptr);
void Destroy(GameObject* object);
void Destroy(Component* component);
void DestroyImmediate(GameObject* object);
void DontDestroyOnLoad(GameObject* object);

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}

}  // namespace kivo
