/*
 * Owns the scene objects and runs their lifecycle, routines, delayed calls and scene changes from
 * one Frame call. Components are registered on attachment, awakened and enabled while their object
 * is active, and started before their first update. Callbacks may create, stop or destroy things
 * in the middle of a pass, so passes work on snapshots, fixed end indexes or flags. Destruction
 * only marks objects and components dead; Collect frees them at the end of the frame, after the
 * destroy queues are flushed and a pending scene load is done. That delay keeps raw pointers held
 * by a running pass usable.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Dispatcher.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/time/Time.h"

namespace engine {

namespace {
World* g_current = nullptr;
}

// One running coroutine. The Ref tells whether the owner still lives, while the raw pointer is
// only compared, to find the owner's entries. Entries are held by unique_ptr because the
// coroutine's promise keeps the address of state, which must not move when the list grows.
struct World::RoutineEntry {
    Ref<Component> owner;
    const Component* ownerRaw = nullptr;
    Routine root;
    RoutineState state;
};

struct World::InvokeEntry {
    Ref<Component> owner;
    const Component* ownerRaw = nullptr;
    std::string name;
    double due = 0.0;
    // Only a rate above zero repeats; with any other value the call runs once.
    double rate = -1.0;
    std::function<void()> fn;
    bool cancelled = false;
};

World::World(WorldOptions options) : options_(std::move(options)) {
    if (options_.clock) {
        clock_ = options_.clock;
    } else {
        ownedClock_ = std::make_unique<SteadyClock>();
        clock_ = ownedClock_.get();
    }
    // The first frame's delta is measured from construction instead of from the clock's zero.
    time_.lastFrameReal = clock_->Now();
    // Worlds can nest: the newest becomes the current one and, if still current when destroyed,
    // hands back to the one before it.
    previous_ = g_current;
    g_current = this;
    activeScene_ = nextScene_++;
    activeSceneName_ = "";
}

World::~World() {
    // Disable everything first, then destroy, as a scene unload does.
    for (auto& o : objects_)
        if (o->IsAlive() && !o->parent() && o->activeInHierarchy()) DeactivateTree(o.get());
    // Roots are enough, since DestroyNow takes the living descendants along.
    for (auto& o : objects_)
        if (o->IsAlive() && !o->parent()) DestroyNow(o.get());
    // Routines and delayed calls refer to components, so they go before the objects. Adopted
    // systems are released last and still exist while component destructors run.
    routines_.clear();
    invokes_.clear();
    objects_.clear();
    MainThreadDispatcher::Clear();
    systems_.clear();
    ownedSystems_.clear();
    if (g_current == this) g_current = previous_;
}

World* World::Current() { return g_current; }
World& World::Get() {
    assert(g_current && "no engine::World is running");
    return *g_current;
}

void World::AddSystem(System* system) {
    // Adding a system twice has no effect, so it gets each frame callback once. The list does not
    // own its systems.
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}
void World::RemoveSystem(System* system) {
    // Only takes the system out of the callback list; an adopted one stays owned by the world
    // until the world ends.
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}
System* World::AdoptSystem(std::unique_ptr<System> system) {
    System* raw = system.get();
    ownedSystems_.push_back(std::move(system));
    AddSystem(raw);
    return raw;
}

// ---- objects ---------------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    // A child joins its parent's scene, so it is unloaded or kept together with the parent's tree.
    int scene = parent ? parent->sceneHandle() : buildingSceneHandle();
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name), scene)));
    GameObject* obj = objects_.back().get();
    if (parent) obj->SetParentInternal(parent);
    return obj;
}

void World::OnComponentAttached(Component* c) {
    if (std::find(components_.begin(), components_.end(), c) == components_.end()) components_.push_back(c);
    // While a batch is open, nothing wakes here; EndBatch handles the queued components together.
    if (batchDepth_ > 0) {
        batchQueue_.push_back(c);
        return;
    }
    // On an inactive object the component stays asleep until ActivateTree reaches it.
    if (!c->gameObject()->activeInHierarchy()) return;
    if (!c->awakened_) {
        // Set before the call, so an Awake that leads back here cannot run a second time.
        c->awakened_ = true;
        c->Awake();
    }
    EnableComponent(c);
}

void World::EnableComponent(Component* c) {
    // enableCalled_ pairs the callbacks: OnEnable runs again only after an OnDisable has cleared
    // the flag.
    if (!c->IsAlive() || !c->enabled_ || c->enableCalled_ || !c->gameObject()->activeInHierarchy()) return;
    c->enableCalled_ = true;
    c->OnEnable();
    QueueStart(c);
}

void World::QueueStart(Component* c) {
    // Start runs once per component. The two flags keep out one that has already started and one
    // that is already waiting in the queue.
    if (c->IsAlive() && !c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        pendingStart_.push_back(c);
    }
}

void World::BeginBatch() { ++batchDepth_; }

void World::EndBatch() {
    // Batches nest, and only the outermost end wakes the queued components.
    if (--batchDepth_ > 0) return;
    // Taken out first, so a batch opened inside an Awake fills a queue of its own.
    auto queue = std::move(batchQueue_);
    batchQueue_.clear();
    // Every Awake first, then every OnEnable, so enables can rely on the whole batch being awake.
    std::vector<Ref<Component>> woken;
    for (auto* c : queue) {
        // The checks run right before each Awake, because an earlier one may have destroyed this
        // component, woken it or switched its object off.
        if (!c->IsAlive() || c->awakened_ || !c->gameObject()->activeInHierarchy()) continue;
        c->awakened_ = true;
        c->Awake();
        woken.emplace_back(c);
    }
    // Held as Refs because any Awake or OnEnable in the batch may destroy a component that comes
    // later.
    for (auto& r : woken)
        if (auto* c = r.Get()) EnableComponent(c);
}

namespace {
// Drops a level's slice of a walk stack when the level ends.
template <class T> struct SliceOf {
    std::vector<T*>& stack;
    // A position instead of an iterator, because deeper levels push onto the same stack and may
    // reallocate it. If a level starts at 4 and adds 3 entries, it walks 4 to 6 and the destructor
    // cuts the stack back to 4.
    size_t first;
    explicit SliceOf(std::vector<T*>& s) : stack(s), first(s.size()) {}
    ~SliceOf() { stack.resize(first); }
    size_t last() const { return stack.size(); }
};
}  // namespace

void World::ActivateTree(GameObject* root) {
    if (!root->IsAlive() || !root->activeInHierarchy()) return;
    if (batchDepth_ > 0) {
        // In a batch the components are only queued, but the walk still goes on into the children.
        for (auto& c : root->components_) batchQueue_.push_back(c.get());
    } else {
        SliceOf<Component> comps(treeComponents_);
        for (auto& c : root->components_) treeComponents_.push_back(c.get());
        // The end is fixed before any callback. Components that an Awake attaches to this object
        // go through OnComponentAttached instead.
        for (size_t i = comps.first, end = comps.last(); i < end; ++i) {
            Component* c = treeComponents_[i];
            // Checked for each component, since the previous callback may have destroyed this one
            // or deactivated the object.
            if (!c->IsAlive() || !root->activeInHierarchy()) continue;
            if (!c->awakened_) {
                c->awakened_ = true;
                c->Awake();
            }
            EnableComponent(c);
        }
    }
    SliceOf<GameObject> children(treeChildren_);
    for (auto* ch : root->children_) treeChildren_.push_back(ch);
    for (size_t i = children.first, end = children.last(); i < end; ++i) {
        GameObject* ch = treeChildren_[i];
        // A child switched off by itself keeps its whole subtree asleep.
        if (ch->IsAlive() && ch->activeSelf_) ActivateTree(ch);
    }
}

void World::DeactivateTree(GameObject* root) {
    // There is no test for being active, because SetParent calls this after the object has already
    // become inactive through its new parent.
    if (!root->IsAlive()) return;
    {
        SliceOf<Component> comps(treeComponents_);
        for (auto& c : root->components_) treeComponents_.push_back(c.get());
        for (size_t i = comps.first, end = comps.last(); i < end; ++i) {
            Component* c = treeComponents_[i];
            if (!c->IsAlive()) continue;
            // Routines stop for disabled components too, not only for those about to get
            // OnDisable.
            StopRoutines(c);
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
        }
    }
    SliceOf<GameObject> children(treeChildren_);
    for (auto* ch : root->children_) treeChildren_.push_back(ch);
    for (size_t i = children.first, end = children.last(); i < end; ++i) {
        GameObject* ch = treeChildren_[i];
        // Below a child that is itself switched off nothing was active, so that subtree is
        // skipped.
        if (ch->IsAlive() && ch->activeSelf_) DeactivateTree(ch);
    }
}

void World::QueueDestroy(GameObject* obj) {
    // The flag keeps repeated requests down to one queue entry. The object stays alive until
    // FlushDestroys.
    if (obj->destroyQueued_) return;
    obj->destroyQueued_ = true;
    destroyQueue_.emplace_back(obj);
}

void World::QueueDestroy(Component* c) {
    if (c->destroyQueued_) return;
    c->destroyQueued_ = true;
    destroyComponentQueue_.emplace_back(c);
}

void World::DestroyNow(GameObject* obj) {
    if (!obj->IsAlive()) return;
    if (obj->activeInHierarchy()) DeactivateTree(obj);
    // OnDestroy for the whole tree, children first, then invalidate.
    std::vector<GameObject*> order;
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
        for (auto* ch : g->children_)
            if (ch->IsAlive()) collect(ch);
        // Added after its children, so a chain A, B, C is listed as C, B, A.
        order.push_back(g);
    };
    collect(obj);
    for (auto* g : order) {
        for (auto& c : g->components_) {
            if (!c->IsAlive()) continue;
            StopRoutines(c.get());
            // The empty name is ignored because the last argument selects every call of this
            // owner.
            CancelInvoke(c.get(), {}, true);
            // A component that was never awakened gets no OnDestroy either.
            if (c->awakened_) c->OnDestroy();
        }
    }
    // A second pass, so that OnDestroy in one component can still reach the others in the tree
    // before they are marked dead.
    for (auto* g : order) {
        for (auto& c : g->components_) c->Invalidate();
        g->Invalidate();
    }
    if (obj->parent_ && obj->parent_->IsAlive()) obj->SetParentInternal(nullptr);
    obj->parent_ = nullptr;
    // The memory is still held here; Collect releases it.
    needsCollect_ = true;
}

void World::DestroyNow(Component* c) {
    if (!c->IsAlive()) return;
    StopRoutines(c);
    CancelInvoke(c, {}, true);
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
    if (c->awakened_) c->OnDestroy();
    // Only the component dies. Its object lives on, and Collect removes the component from it.
    c->Invalidate();
    needsCollect_ = true;
}

void World::MarkPersistent(GameObject* obj) {
    // Starts from the topmost ancestor even when a child was passed, so a tree is never split
    // between scenes. UnloadScene selects roots by scene handle and therefore passes over
    // persistent trees.
    GameObject* root = obj;
    while (root->parent_) root = root->parent_;
    std::function<void(GameObject*)> mark = [&](GameObject* g) {
        g->scene_ = kPersistentScene;
        for (auto* ch : g->children_) mark(ch);
    };
    mark(root);
}

std::vector<GameObject*> World::Objects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (auto& o : objects_)
        if (o->IsAlive()) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> World::RootObjects(int sceneHandle) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->IsAlive() && !o->parent_ && o->scene_ == sceneHandle) out.push_back(o.get());
    return out;
}

void World::FlushDestroys() {
    // Loops because OnDisable and OnDestroy may queue more. Each queue is moved out before it is
    // walked, so those additions land in a fresh one.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        auto comps = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (auto& r : comps)
            if (auto* c = r.Get()) DestroyNow(c);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : objs)
            if (auto* o = r.Get()) DestroyNow(o);
    }
}

void World::Collect() {
    if (!needsCollect_) return;
    needsCollect_ = false;
    // The lists of raw pointers are cleaned first. Erasing from objects_ at the end frees the
    // memory, and a pointer left behind would dangle.
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [](Component* c) { return !c->IsAlive(); }),
                      components_.end());
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](Component* c) { return !c->IsAlive(); }),
                        pendingStart_.end());
    for (auto& o : objects_) {
        if (!o->IsAlive()) continue;
        auto& cs = o->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return !c->IsAlive(); }), cs.end());
        // The mask is rebuilt from the remaining components, so an event kind that only a removed
        // component handled drops out.
        o->eventHandlers_ = 0;
        for (auto& c : cs) o->eventHandlers_ |= c->eventHandlers_;
        auto& ch = o->children_;
        ch.erase(std::remove_if(ch.begin(), ch.end(), [](GameObject* g) { return !g->IsAlive(); }), ch.end());
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return !o->IsAlive(); }),
                   objects_.end());
}

// ---- frame -----------------------------------------------------------------------------

void World::RunPendingStarts() {
    if (pendingStart_.empty()) return;
    // Moved out so that components enabled by a Start wait for the next call and do not grow the
    // list being walked.
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    std::vector<Component*> later;
    for (auto* c : pending) {
        if (!c->IsAlive() || c->started_) continue;
        if (!c->isActiveAndEnabled()) {
            c->startQueued_ = false;  // queued again when it is next enabled
            continue;
        }
        c->started_ = true;
        c->startQueued_ = false;
        c->Start();
    }
}

void World::Frame() {
    auto& t = time_;
    double now = clock_->Now();
    // A clock that steps backwards counts as no time passed.
    double raw = std::max(0.0, now - t.lastFrameReal);
    t.lastFrameReal = now;
    t.frameCount++;
    t.unscaledDeltaTime = static_cast<float>(raw);
    // Caps game time after a long stall, before time scaling; unscaledTime still advances by the
    // full amount.
    double capped = std::min(raw, static_cast<double>(Time::kMaxCatchUp));
    t.deltaTime = static_cast<float>(capped * t.timeScale);
    t.unscaledTime += raw;
    t.time += t.deltaTime;

    ForEachSystem([](System* s) { s->Input(); });
    MainThreadDispatcher::Drain();
    RunPendingStarts();

    // Physics steps, as many as the accumulated scaled time allows.
    t.accumulator += t.deltaTime;
    const double step = Time::kFixedStep;
    // The small tolerance keeps rounding from delaying a step that is due. With a step of 0.02 and
    // 0.05 accumulated, two steps run and 0.01 carries over.
    while (t.accumulator >= step - 1e-9) {
        t.accumulator -= step;
        t.fixedTime += step;
        t.inFixedStep = true;
        // The count is taken before the loop, so components attached by a callback wait for the
        // next pass. Indexing stays valid when the list grows, and only Collect shrinks it.
        size_t n = components_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = components_[i];
            if (c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
        }
        ForEachSystem([&](System* s) { s->PhysicsStep(static_cast<float>(step)); });
        t.inFixedStep = false;
        ResumeRoutines(WaitKind::FixedUpdate);
        // Components enabled during this step get their Start before the next step or Update.
        RunPendingStarts();
    }
    // The tolerance above can leave a tiny negative remainder.
    if (t.accumulator < 0) t.accumulator = 0;

    // Catches components that were queued by the Start calls of the earlier run, which matters
    // when no physics step ran this frame.
    RunPendingStarts();
    {
        size_t n = components_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = components_[i];
            if (c->started_ && c->isActiveAndEnabled()) c->Update();
        }
    }
    RunInvokes();
    // Timed and conditional waits are checked here too, so they end at most once per frame and
    // after every Update.
    ResumeRoutines(WaitKind::NextFrame);

    ForEachSystem([&](System* s) { s->Animate(t.deltaTime, t.unscaledDeltaTime); });

    {
        size_t n = components_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = components_[i];
            if (c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
        }
    }
    ForEachSystem([](System* s) { s->Render(); });
    ResumeRoutines(WaitKind::EndOfFrame);

    // Queued destroys finish before a scene is replaced, and Collect comes last, when no component
    // loop of this frame is still using the pointers.
    FlushDestroys();
    PerformSceneLoad();
    Collect();
}

void World::SetApplicationPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    // Collected as Refs first, because a pause callback may destroy other targets or attach
    // components.
    std::vector<Ref<Component>> targets;
    for (auto* c : components_)
        if (c->isActiveAndEnabled()) targets.emplace_back(c);
    for (auto& r : targets)
        if (auto* c = r.Get()) c->OnApplicationPause(paused);
}

// ---- routines --------------------------------------------------------------------------

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
    if (!routine.valid()) return {};
    auto e = std::make_unique<RoutineEntry>();
    e->owner = owner;
    e->ownerRaw = owner;
    e->root = std::move(routine);
    e->state.id = ++nextRoutineId_;
    e->state.leaf = e->root.handle();
    e->root.handle().promise().state = &e->state;
    RoutineEntry* raw = e.get();
    routines_.push_back(std::move(e));
    // Runs the routine at once up to its first wait, before the caller gets the handle. One that
    // finishes in this run gives a handle with id 0.
    ResumeEntry(*raw);
    return RoutineHandle(raw->state.finished ? 0 : raw->state.id);
}

void World::ResumeEntry(RoutineEntry& e) {
    e.state.wait = WaitKind::None;
    // While this is set, stopping the routine only marks it. Destroying the frame of a coroutine
    // that is executing would be undefined behaviour, so the frames are freed below once it has
    // suspended.
    e.state.running = true;
    // The innermost coroutine is resumed, while completion and exceptions are read from the root.
    e.state.leaf.resume();
    e.state.running = false;
    auto root = e.root.handle();
    if (root.done() || e.state.finished) {
        e.state.finished = true;
        if (root.promise().exception) {
            try {
                std::rethrow_exception(root.promise().exception);
            } catch (const std::exception& ex) {
                Debug::LogException(ex);
            } catch (...) {
                Debug::LogException("unknown exception in routine");
            }
        }
        FinishEntry(e);
    } else if (e.state.stopped) {
        FinishEntry(e);
    }
}

void World::FinishEntry(RoutineEntry& e) {
    e.state.finished = true;
    e.state.condition = nullptr;
    // Frees the coroutine frames now; the entry itself is dropped at the next sweep.
    e.root = Routine();
}

void World::ResumeRoutines(WaitKind phase) {
    // Routines started during this pass have already had their first run and are not looked at
    // again until a later pass.
    size_t n = routines_.size();
    const long long frame = time_.frameCount;
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.state.finished || e.state.running) continue;
        // The owner is gone, so the routine ends without being resumed.
        if (!e.owner) {
            e.state.stopped = true;
            FinishEntry(e);
            continue;
        }
        bool ready = false;
        auto& s = e.state;
        switch (phase) {
            case WaitKind::FixedUpdate:
                // There is no frame check, so a routine that waits for the physics step again and
                // again resumes once in each step, even with several in a frame.
                ready = s.wait == WaitKind::FixedUpdate;
                break;
            case WaitKind::EndOfFrame:
                ready = s.wait == WaitKind::EndOfFrame;
                break;
            case WaitKind::NextFrame:
                // Keeps a routine from running twice in one frame: with suspendFrame 10 it is
                // passed over in frame 10 and considered from frame 11 on.
                if (s.suspendFrame >= frame) break;
                switch (s.wait) {
                    case WaitKind::NextFrame: ready = true; break;
                    case WaitKind::ScaledTime: ready = time_.time >= s.until - 1e-9; break;
                    case WaitKind::RealTime: ready = clock_->Now() >= s.until - 1e-9; break;
                    // A missing condition counts as met, so the routine cannot wait forever on
                    // nothing.
                    case WaitKind::Condition: ready = !s.condition || s.condition(); break;
                    default: break;
                }
                break;
            default: break;
        }
        // Looked at again because evaluating the condition may itself have stopped the routine.
        if (ready && !e.state.finished) ResumeEntry(*routines_[i]);
    }
    // Entries still running are kept, since a ResumeEntry call further up the stack is using them.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](auto& e) { return e->state.finished && !e->state.running; }),
                    routines_.end());
}

void World::StopRoutine(uint64_t id) {
    for (auto& e : routines_) {
        if (e->state.id != id || e->state.finished) continue;
        e->state.stopped = true;
        // A routine that stops itself is still running here; ResumeEntry frees it after it
        // suspends.
        if (!e->state.running) FinishEntry(*e);
        return;
    }
}

void World::StopRoutines(const Component* owner) {
    for (auto& e : routines_) {
        if (e->ownerRaw != owner || e->state.finished) continue;
        e->state.stopped = true;
        if (!e->state.running) FinishEntry(*e);
    }
}

bool World::IsRoutineRunning(uint64_t id) const {
    for (auto& e : routines_)
        if (e->state.id == id) return !e->state.finished && !e->state.stopped;
    return false;
}

// ---- delayed calls ---------------------------------------------------------------------

void World::AddInvoke(Component* owner, std::string name, double delay, double rate, std::function<void()> fn) {
    auto e = std::make_unique<InvokeEntry>();
    e->owner = owner;
    e->ownerRaw = owner;
    e->name = std::move(name);
    // Due times are in scaled game time, so they stretch with timeScale and stand still at 0. A
    // negative delay counts as 0.
    e->due = time_.time + std::max(0.0, delay);
    e->rate = rate;
    e->fn = std::move(fn);
    invokes_.push_back(std::move(e));
}

void World::CancelInvoke(const Component* owner, std::string_view name, bool all) {
    // Only marks the entries, because the caller may be inside RunInvokes; the sweep there erases
    // them.
    for (auto& e : invokes_)
        if (e->ownerRaw == owner && (all || e->name == name)) e->cancelled = true;
}

bool World::IsInvoking(const Component* owner, std::string_view name) const {
    for (auto& e : invokes_)
        if (!e->cancelled && e->ownerRaw == owner && e->name == name && e->owner) return true;
    return false;
}

void World::RunInvokes() {
    // Calls added by a running call wait until the next frame, even with no delay.
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        InvokeEntry* e = invokes_[i].get();
        if (e->cancelled || !e->owner) {
            e->cancelled = true;
            continue;
        }
        if (time_.time + 1e-9 < e->due) continue;
        // Advances from the due time instead of the current time, which keeps the rhythm. Due at
        // 1.0 with rate 0.5 but reached at 2.2, it runs once and is next due at 1.5, catching up
        // by one call per frame.
        if (e->rate > 0) e->due += e->rate;
        else e->cancelled = true;
        auto fn = e->fn;  // the call may cancel or add invokes
        fn();
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](auto& e) { return e->cancelled; }),
                   invokes_.end());
}

// ---- scenes ----------------------------------------------------------------------------

void World::RequestSceneLoad(const std::string& name, std::shared_ptr<AsyncOperation> op, bool async) {
    // Only recorded here; the change happens at the end of a frame, when no component loop is
    // running.
    pendingLoads_.push_back(PendingLoad{name, std::move(op), async, 0});
}

void World::UnloadScene(int handle) {
    auto roots = RootObjects(handle);
    // All roots are disabled before the first is destroyed, so OnDisable still finds the rest of
    // the scene alive.
    for (auto* r : roots)
        if (r->IsAlive() && r->activeInHierarchy()) DeactivateTree(r);
    for (auto* r : roots)
        if (r->IsAlive()) DestroyNow(r);
    FlushDestroys();
    // Walks a copy, as a system may add or remove systems in its callback.
    for (auto* s : std::vector<System*>(systems_)) s->SceneUnloaded();
}

bool World::LoadSceneNow(const std::string& name) {
    const SceneManager::Builder* builder = SceneManager::Find(name);
    // Checked before unloading, so an unknown name leaves the current scene in place.
    if (!builder) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered.");
        return false;
    }
    UnloadScene(activeScene_);
    activeScene_ = nextScene_++;
    activeSceneName_ = name;
    buildingScene_ = activeScene_;
    // Holds back Awake and OnEnable until the builder has created the whole scene, so an Awake can
    // find objects built after its own.
    BeginBatch();
    (*builder)();
    buildingScene_ = -2;
    EndBatch();
    return true;
}

void World::PerformSceneLoad() {
    if (pendingLoads_.empty()) return;
    // The latest request wins; earlier ones finish when it does.
    auto& req = pendingLoads_.back();
    if (req.async) {
        req.framesWaited++;
        // Progress goes to 0.45 in the first frame and 0.9 in the second, then stays there while
        // activation is not allowed.
        if (req.op) req.op->SetProgress(std::min(0.9f, 0.45f * static_cast<float>(req.framesWaited)));
        if (req.framesWaited < 2 || (req.op && !req.op->allowSceneActivation)) return;
    }
    // Moved out first, so a load requested while the new scene wakes up is kept for the next
    // frame.
    auto loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    LoadSceneNow(loads.back().name);
    for (auto& l : loads)
        if (l.op) l.op->Finish();
}

}  // namespace engine
