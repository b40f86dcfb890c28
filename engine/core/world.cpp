/*
 * Runs a world of objects frame by frame and owns their life from creation to destruction. Step
 * moves the clock, then passes through input, posted calls, loads, starts, updates, routines,
 * invokes, late updates and rendering, and ends with the queued destroys. A behaviour gets a
 * rising sequence number when registered, is awoken and enabled, waits in the start queue and, if
 * it wants updates, joins the running list in sequence order. User hooks can destroy or create
 * things at nearly every step, so weak Refs are rechecked after calls, and emptied list slots stay
 * null until Compact closes them at the end of the frame.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.h"

namespace kivo {
namespace {

World* currentWorld = nullptr;
// Slack for times built up by repeated addition, so that a tiny rounding error does not cost an
// extra frame.
constexpr double kTimeTolerance = 1e-6;

// Pre-order list of an object and its descendants.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    // Parents are listed before their children, so DestroyNow can walk the list backwards to free
    // children first.
    out.push_back(&root);
    for (Transform* child : root.transform().children()) CollectSubtree(child->gameObject(), out);
}

}  // namespace

World::World(WorldOptions options) : options_(options) {
    // Worlds nest: the newest is current, and its destructor hands the place back to the one
    // before.
    previousCurrent_ = currentWorld;
    currentWorld = this;
    routines_ = std::make_unique<RoutineScheduler>([this] { return time_; }, [this] { return frameCount_; });
    scenes_ = std::make_unique<SceneManager>(*this);
}

// The scheduler outlives the objects: their OnDisable and OnDestroy may stop and start
// routines. Routines stop first, so their frames go while everything they refer to lives.
World::~World() {
    routines_->StopAll();
    // Weak references, because the hooks run for one root may destroy another before its turn.
    std::vector<Ref<GameObject>> roots;
    for (const auto& object : objects_) {
        if (object != nullptr && object->transform().parent() == nullptr) roots.emplace_back(object.get());
    }
    for (const Ref<GameObject>& root : roots) DestroyNow(root.Get());
    // OnDisable and OnDestroy may have started routines since the first stop.
    routines_->StopAll();
    objects_.clear();
    // Goes backwards through serviceOrder_, so a service is erased before those listed ahead of
    // it.
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
    routines_.reset();
    scenes_.reset();
    currentWorld = previousCurrent_;
}

World& World::Current() {
    if (currentWorld == nullptr) {
        Log::Error("No world exists; the engine was used before it was started.");
        std::abort();
    }
    return *currentWorld;
}

World* World::CurrentOrNull() { return currentWorld; }

void World::Step() { Step(options_.fixedStep); }

void World::Step(double deltaSeconds) {
    // The clock moves before any phase runs, so all phases of a frame see the same time and frame
    // count.
    ++frameCount_;
    deltaTime_ = deltaSeconds;
    time_ += deltaSeconds;
    RunPhase(FramePhase::ReadInput);
    DeliverPosted();
    RunPhase(FramePhase::DeliverLoads);
    RunStarts();
    RunUpdates();
    routines_->ResumeWaiting();
    RunInvokes();
    RunPhase(FramePhase::Advance);
    RunLateUpdates();
    RunPhase(FramePhase::Render);
    routines_->ResumeEndOfFrame();
    // Queued destroys wait until here, so an object passed to Destroy during the frame is still
    // there for Render. The second flush takes what the scene operations queued, and Compact comes
    // last because both flushes leave null slots.
    FlushDestroys();
    scenes_->AdvanceOperations();
    FlushDestroys();
    Compact();
}

void World::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

void World::StepSeconds(double seconds) {
    // Takes whole fixed steps, so time may end past the target, and fixedStep must be positive for
    // the loop to end. With a step of 0.02, 0.1 seconds takes 5 steps; the tolerance prevents a
    // sixth if the sum falls just short.
    const double end = time_ + seconds - kTimeTolerance;
    while (time_ < end) Step();
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    // The parent's scene comes first, then the active scene, then the kept scene, so an object has
    // a scene even when none is loaded.
    Scene* scene = parent != nullptr ? parent->gameObject().scene() : scenes_->activeScene();
    if (scene == nullptr) scene = &scenes_->keptScene();
    return CreateGameObject(*scene, std::move(name), std::make_unique<Transform>(), parent);
}

GameObject* World::CreateGameObject(Scene& scene, std::string name, std::unique_ptr<Transform> transform,
                                    Transform* parent) {
    auto object = std::make_unique<GameObject>(*this, &scene, std::move(name), std::move(transform));
    GameObject* raw = object.get();
    // Taken before the push, so it equals the object's slot in objects_; DestroyNow frees the
    // object through this index.
    raw->worldIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    // keepWorld is false: the local pose is kept and now counts relative to the parent.
    if (parent != nullptr) raw->transform().SetParent(parent, false);
    return raw;
}

GameObject* World::Instantiate(const Template& factory, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
    GameObject* root = Instantiate(factory, parent);
    if (root != nullptr) root->transform().SetPositionAndRotation(position, rotation);
    return root;
}

GameObject* World::Instantiate(const Template& factory, Transform* parent) {
    Scene* scene = parent != nullptr ? parent->gameObject().scene() : scenes_->activeScene();
    if (scene == nullptr) scene = &scenes_->keptScene();
    // Holds back Awake and OnEnable until the factory has set its fields and the root is under its
    // parent, whose active state then counts.
    BeginConstruction();
    GameObject* root = factory(*scene);
    if (root != nullptr && parent != nullptr) root->transform().SetParent(parent, false);
    EndConstruction();
    return root;
}

void World::Destroy(GameObject* object) {
    // Queued as a weak reference, so queuing an object twice, or destroying it by other means
    // first, leaves a null that DestroyNow ignores.
    if (object != nullptr) destroyQueue_.push_back(Ref<GameObject>(object));
}

void World::Destroy(Component* component) {
    if (component != nullptr) componentDestroyQueue_.push_back(Ref<Component>(component));
}

void World::DestroyImmediate(GameObject* object) { DestroyNow(object); }

void World::DestroyImmediate(Component* component) { DestroyComponentNow(component); }

void World::DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr) return;
    // The root is moved, not the object itself, so the whole tree it belongs to stays together.
    GameObject& root = object->transform().root().gameObject();
    root.MoveToScene(&scenes_->keptScene());
}

GameObject* World::Find(std::string_view nameOrPath) const {
    const auto slash = nameOrPath.find('/');
    const std::string_view head = nameOrPath.substr(0, slash);
    for (const auto& object : objects_) {
        // Inactive objects are passed over, and the earliest created match wins. A plain name such
        // as "Peg" matches at any depth, but in "Board/Peg" the "Board" must have no parent.
        if (object == nullptr || !object->activeInHierarchy() || object->name() != head) continue;
        if (slash == std::string_view::npos) return object.get();
        if (object->transform().parent() != nullptr) continue;
        Transform* found = object->transform().Find(nameOrPath.substr(slash + 1));
        if (found != nullptr && found->gameObject().activeInHierarchy()) return &found->gameObject();
    }
    return nullptr;
}

void World::OnPhase(FramePhase phase, int order, std::function<void()> hook) {
    // A service created by a hook must not reorder the list being walked; it joins after.
    if (runningPhase_) {
        hooksAddedWhileRunning_.emplace_back(phase, Hook{order, std::move(hook)});
        return;
    }
    auto& hooks = hooks_[static_cast<int>(phase)];
    hooks.push_back(Hook{order, std::move(hook)});
    // The stable sort keeps hooks of equal order in the order they were added.
    std::stable_sort(hooks.begin(), hooks.end(), [](const Hook& a, const Hook& b) { return a.order < b.order; });
}

void World::PostToMainThread(std::function<void()> fn) {
    // The lock guards posted_ against other threads; DeliverPosted takes the same one.
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(fn));
}

void World::BeginConstruction() { ++constructionDepth_; }

void World::EndConstruction() {
    // Constructions may nest, and only the end of the outermost releases the waiting behaviours.
    if (--constructionDepth_ > 0) return;
    std::vector<Ref<Behaviour>> waiting;
    // Swapped out first, since an Awake below may begin a construction that fills the list again.
    waiting.swap(awaitingConstruction_);
    for (const Ref<Behaviour>& ref : waiting) {
        // All flags are cleared before the first Awake, because AwakeAndEnable ignores a behaviour
        // still marked pending and one Awake may activate another from this batch.
        if (Behaviour* behaviour = ref.Get()) behaviour->pendingAwake_ = false;
    }
    for (const Ref<Behaviour>& ref : waiting) {
        Behaviour* behaviour = ref.Get();
        if (behaviour != nullptr && behaviour->gameObject().activeInHierarchy()) AwakeAndEnable(behaviour);
    }
}

void World::RegisterBehaviour(Behaviour* behaviour) {
    // This number fixes the order of Start, Update and LateUpdate, however late the behaviour
    // becomes ready.
    behaviour->sequence_ = nextSequence_++;
    if (constructionDepth_ > 0) {
        behaviour->pendingAwake_ = true;
        awaitingConstruction_.push_back(Ref<Behaviour>(behaviour));
    } else if (behaviour->gameObject().activeInHierarchy()) {
        AwakeAndEnable(behaviour);
    }
}

void World::AwakeAndEnable(Behaviour* behaviour) {
    if (behaviour->pendingAwake_) return;
    const Ref<Behaviour> alive(behaviour);
    if (!behaviour->awoken_) {
        // Set before the call, so that coming back here from within Awake does not run Awake
        // twice.
        behaviour->awoken_ = true;
        behaviour->Awake();
        // Awake may have destroyed its own behaviour or object, so nothing of it is touched until
        // this is checked.
        if (!alive || behaviour->gameObject().destroying_) return;
    }
    // Checked afresh, as Awake may have disabled the behaviour or deactivated its object.
    if (behaviour->enabled_ && !behaviour->enabledCalled_ && behaviour->gameObject().activeInHierarchy()) {
        behaviour->enabledCalled_ = true;
        behaviour->OnEnable();
        if (!alive) return;
    }
    QueueStartIfReady(behaviour);
}

// Every way a behaviour becomes ready for Start (awoken, enabled, its object active) comes
// through here, so the start pass looks at those alone, never at resting pooled objects.
void World::QueueStartIfReady(Behaviour* behaviour) {
    if (behaviour->queuedToStart_ || behaviour->started_ || !behaviour->awoken_ || !behaviour->isActiveAndEnabled()) {
        return;
    }
    behaviour->queuedToStart_ = true;
    startQueue_.push_back(StartEntry{behaviour->sequence_, Ref<Behaviour>(behaviour)});
    // With std::greater the heap keeps the lowest sequence at the front.
    std::push_heap(startQueue_.begin(), startQueue_.end(), std::greater<>());
}

// Kept in registration order: a behaviour registered early may start late.
void World::AddRunning(Behaviour* behaviour) {
    // Emptied entries keep their sequence, so the search still works on a sorted list. Adding 5 to
    // 3, 7, 9 puts it at index 1, and the loop below moves the stored indices of 7 and 9 to 2 and
    // 3.
    const auto later = std::upper_bound(
        running_.begin(), running_.end(), behaviour->sequence_,
        [](std::uint64_t sequence, const RunningEntry& other) { return sequence < other.sequence; });
    const auto at = running_.insert(later, RunningEntry{behaviour->sequence_, behaviour});
    for (auto it = at; it != running_.end(); ++it) {
        if (it->behaviour != nullptr) it->behaviour->runningIndex_ = static_cast<std::size_t>(it - running_.begin());
    }
}

void World::ForgetBehaviour(Behaviour* behaviour) {
    // The slot is emptied, not erased, so loops that walk running_ by index neither skip nor
    // repeat an entry.
    if (behaviour->runningIndex_ != Behaviour::kNotRunning) running_[behaviour->runningIndex_].behaviour = nullptr;
    behaviour->runningIndex_ = Behaviour::kNotRunning;
    needsCompaction_ = true;
}

void World::RunPhase(FramePhase phase) {
    runningPhase_ = true;
    for (const Hook& hook : hooks_[static_cast<int>(phase)]) hook.fn();
    runningPhase_ = false;
    if (hooksAddedWhileRunning_.empty()) return;
    // Hooks added during the phase join now: one for this same phase first runs next frame, one
    // for a later phase still runs in this frame.
    auto added = std::move(hooksAddedWhileRunning_);
    hooksAddedWhileRunning_.clear();
    for (auto& [addedPhase, hook] : added) OnPhase(addedPhase, hook.order, std::move(hook.fn));
}

void World::DeliverPosted() {
    {
        std::lock_guard lock(postedMutex_);
        if (posted_.empty()) return;
        // Swapped under the lock but called without it, so a callback may post again without a
        // deadlock; that post is delivered next frame.
        postedDelivering_.swap(posted_);
    }
    for (auto& fn : postedDelivering_) fn();
    postedDelivering_.clear();
}

// In registration order, as far as the behaviours registered before the pass. One that
// becomes ready during the pass starts in it if its turn is still to come, else next frame.
void World::RunStarts() {
    const std::uint64_t limit = nextSequence_;
    std::uint64_t reached = 0;
    std::vector<StartEntry> passed;
    while (!startQueue_.empty() && startQueue_.front().sequence < limit) {
        std::pop_heap(startQueue_.begin(), startQueue_.end(), std::greater<>());
        StartEntry entry = std::move(startQueue_.back());
        startQueue_.pop_back();
        Behaviour* behaviour = entry.behaviour.Get();
        if (behaviour == nullptr) continue;
        // Its turn has gone by. If the Start of 8 makes 5 and 10 ready, 10 starts in this pass and
        // 5 waits for the next; its queuedToStart_ stays set, so it is not queued twice.
        if (entry.sequence < reached) {
            passed.push_back(std::move(entry));
            continue;
        }
        reached = entry.sequence;
        behaviour->queuedToStart_ = false;
        // One that is no longer ready comes back when it is ready again.
        if (behaviour->started_ || !behaviour->awoken_ || !behaviour->isActiveAndEnabled()) continue;
        behaviour->started_ = true;
        // Joins the list before Start runs, so its first Update comes in this same frame. Start is
        // the last use of the pointer, as it may destroy the behaviour.
        if (behaviour->wantsUpdate_ || behaviour->wantsLateUpdate_) AddRunning(behaviour);
        behaviour->Start();
    }
    // Put back only after the loop; inside it they would be at the front again and the loop would
    // not end.
    for (StartEntry& entry : passed) {
        startQueue_.push_back(std::move(entry));
        std::push_heap(startQueue_.begin(), startQueue_.end(), std::greater<>());
    }
}

void World::RunUpdates() {
    // Only the entries present at the start are walked, each read by index, so an entry emptied by
    // an earlier Update is skipped.
    const std::size_t count = running_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = running_[i].behaviour;
        if (behaviour != nullptr && behaviour->wantsUpdate_ && behaviour->isActiveAndEnabled()) behaviour->Update();
    }
}

void World::RunLateUpdates() {
    const std::size_t count = running_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = running_[i].behaviour;
        if (behaviour == nullptr) continue;
        if (behaviour->wantsLateUpdate_ && behaviour->isActiveAndEnabled()) behaviour->LateUpdate();
        // A behaviour that takes neither call leaves the list at the end of the frame.
        if (running_[i].behaviour == behaviour && !behaviour->wantsUpdate_ && !behaviour->wantsLateUpdate_) {
            ForgetBehaviour(behaviour);
        }
    }
}

std::uint64_t World::AddInvoke(Behaviour& owner, float delay, std::function<void()> fn) {
    const std::uint64_t id = nextInvokeId_++;
    // The creation frame is stored so that RunInvokes can hold the call back until a later frame,
    // even with no delay.
    invokes_.push_back(PendingInvoke{id, Ref<Object>(&owner), time_ + delay, frameCount_, std::move(fn)});
    return id;
}

void World::CancelInvokes(const Object* owner, std::uint64_t id) {
    for (PendingInvoke& pending : invokes_) {
        // An id of 0 as argument cancels all of the owner's invokes; as a stored value it marks an
        // entry as dead. Entries are marked, not erased, because RunInvokes may be walking the
        // list.
        if (pending.owner.Get() == owner && (id == 0 || pending.id == id)) pending.id = 0;
    }
}

void World::RunInvokes() {
    if (invokes_.empty()) return;
    for (std::size_t i = 0; i < invokes_.size(); ++i) {
        PendingInvoke& pending = invokes_[i];
        if (pending.id == 0) continue;
        if (!pending.owner) {
            pending.id = 0;
            continue;
        }
        // Made in frame 10 at time 0.20 with a delay of 0.05, a call is due at 0.25. With steps of
        // 0.02 it runs in frame 13, at 0.26.
        if (frameCount_ <= pending.createdFrame || time_ + kTimeTolerance < pending.dueTime) continue;
        pending.id = 0;
        // Moved out before the call, because a new invoke may reallocate the list and with it the
        // function being run.
        auto fn = std::move(pending.fn);
        fn();  // may add invokes: `pending` is not used after this
    }
    std::erase_if(invokes_, [](const PendingInvoke& pending) { return pending.id == 0; });
}

void World::FlushDestroys() {
    // Repeats until both queues are empty, since OnDisable and OnDestroy may queue further
    // destroys.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(componentDestroyQueue_);
        for (const auto& ref : components) DestroyComponentNow(ref.Get());
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyQueue_);
        for (const auto& ref : objects) DestroyNow(ref.Get());
    }
}

void World::DestroyNow(GameObject* object) {
    // A hook that destroys an object already on its way out comes back here and changes nothing.
    if (object == nullptr || object->destroying_) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(*object, subtree);
    // The whole subtree is marked before any hook runs, so the check above holds for each member.
    for (GameObject* member : subtree) member->destroying_ = true;
    const std::uint64_t parentChangesBefore = Transform::parentChanges();

    for (GameObject* member : subtree) {
        // Counts by index and rereads the size, as a hook may add components. Every OnDisable in
        // this pass comes before the first OnDestroy, while the subtree is still in memory.
        for (std::size_t i = 0; i < member->components_.size(); ++i) {
            auto* behaviour = AsBehaviour(member->components_[i].get());
            if (behaviour != nullptr && behaviour->enabledCalled_) {
                behaviour->enabledCalled_ = false;
                behaviour->OnDisable();
            }
        }
    }
    for (GameObject* member : subtree) {
        for (std::size_t i = 0; i < member->components_.size(); ++i) {
            auto* behaviour = AsBehaviour(member->components_[i].get());
            // A behaviour that never had Awake gets no OnDestroy.
            if (behaviour != nullptr && behaviour->awoken_) behaviour->OnDestroy();
        }
    }

    // Hooks may have added children or taken some away: those added go too.
    if (Transform::parentChanges() != parentChangesBefore) {
        subtree.clear();
        CollectSubtree(*object, subtree);
    }
    // Unlinks the subtree while it still exists, so the parent keeps no pointer to it and the
    // ancestors lose its watches.
    object->transform().DetachFromParent();
    StopRoutinesOf(subtree);
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* member = *it;
        // Members added by hooks were not marked in the first pass.
        member->destroying_ = true;
        for (const auto& component : member->components_) {
            if (auto* behaviour = AsBehaviour(component.get())) ForgetBehaviour(behaviour);
        }
        // Frees the object but keeps the slot, so the worldIndex_ of the others stays right until
        // Compact.
        objects_[member->worldIndex_].reset();
    }
    needsCompaction_ = true;
}

// Before any of them is freed: a frame going may still touch its owner or the owner's kin.
void World::StopRoutinesOf(const std::vector<GameObject*>& subtree) {
    for (GameObject* member : subtree) {
        for (std::size_t i = 0; i < member->components_.size(); ++i) {
            if (auto* behaviour = AsBehaviour(member->components_[i].get())) {
                routines_->StopAllOwnedBy(behaviour);
            }
        }
    }
}

void World::DestroyComponentNow(Component* component) {
    if (component == nullptr) return;
    GameObject& owner = component->gameObject();
    if (component == &owner.transform()) {
        Log::Error("A transform cannot be destroyed on its own; destroy \"" + owner.name() + "\" instead.");
        return;
    }
    if (auto* behaviour = AsBehaviour(component)) {
        const Ref<Behaviour> alive(behaviour);
        if (behaviour->enabledCalled_) {
            behaviour->enabledCalled_ = false;
            behaviour->OnDisable();
        }
        // Each hook may free the behaviour, so alive is tested again before every further use.
        if (alive && behaviour->awoken_) behaviour->OnDestroy();
        if (alive) routines_->StopAllOwnedBy(behaviour);
        if (!alive) return;
        ForgetBehaviour(behaviour);
    }
    std::erase_if(owner.components_, [&](const std::unique_ptr<Component>& c) { return c.get() == component; });
}

// Closes the null slots without changing the order, then renumbers both lists, as the stored
// indices must match the slots before the next insert or destroy.
void World::Compact() {
    if (!needsCompaction_) return;
    needsCompaction_ = false;
    std::erase_if(running_, [](const RunningEntry& entry) { return entry.behaviour == nullptr; });
    for (std::size_t i = 0; i < running_.size(); ++i) running_[i].behaviour->runningIndex_ = i;
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o == nullptr; });
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldIndex_ = i;
}

// These free functions act on the current world; World::Current aborts if there is none.
GameObject* Instantiate(const Template& factory, const Vec3& position, const Quat& rotation, Transform* parent) {
    return World::Current().Instantiate(factory, position, rotation, parent);
}

GameObject* Instantiate(const Template& factory, Transform* parent) {
    return World::Current().Instantiate(factory, parent);
}

void Destroy(GameObject* object) { World::Current().Destroy(object); }
void Destroy(Component* component) { World::Current().Destroy(component); }
void DestroyImmediate(GameObject* object) { World::Current().DestroyImmediate(object); }
void DontDestroyOnLoad(GameObject* object) { World::Current().DontDestroyOnLoad(object); }

}  // namespace kivo
