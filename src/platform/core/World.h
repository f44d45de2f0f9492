#pragma once
// The running game: every scene object, the frame loop in the engine's order, clocks,
// routines, delayed calls, scenes and engine systems (physics, tweens, render, ...).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/GameObject.h"
#include "platform/time/Clock.h"
#include "platform/time/Routine.h"

namespace engine {

// An engine service stepped by the world at fixed points of the frame.
class System {
public:
    virtual ~System() = default;
    virtual void Input() {}
    // After every component's physics step, once per fixed step.
    virtual void PhysicsStep(float /*dt*/) {}
    // After frame callbacks and routines: tweens and motions.
    virtual void Animate(float /*dt*/, float /*unscaledDt*/) {}
    virtual void Render() {}
    // Called when a scene is unloaded, after its objects are gone.
    virtual void SceneUnloaded() {}
};

struct WorldOptions {
    std::filesystem::path dataDir;
    Clock* clock = nullptr;  // not owned; a steady clock when null
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();
    static World& Get();

    // Runs one frame: input, dispatcher, physics steps, frame, tweens, late frame, render,
    // end of frame, deferred destroys and scene switches.
    void Frame();

    Clock& clock() { return *clock_; }
    const std::filesystem::path& dataDir() const { return options_.dataDir; }

    void AddSystem(System* system);
    void RemoveSystem(System* system);
    // Registers a system the world owns; it outlives every object of the world.
    System* AdoptSystem(std::unique_ptr<System> system);
    template <class T> T* GetSystem() const {
        for (auto* s : systems_)
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }

    // While a batch is open, new components wait: their Awake/OnEnable run when the outermost
    // batch closes, so builders can set fields first.
    void BeginBatch();
    void EndBatch();

    // Application focus/pause, as the window or a full-screen ad reports it.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Every live object, in creation order.
    std::vector<GameObject*> Objects() const;
    std::vector<GameObject*> RootObjects(int sceneHandle) const;
    template <class T> T* FindObjectOfType() const {
        for (auto& o : objects_)
            if (o->IsAlive() && o->activeInHierarchy())
                if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (o->IsAlive() && o->activeInHierarchy())
                for (auto* t : o->GetComponents<T>()) out.push_back(t);
        return out;
    }

    // Scenes.
    int activeSceneHandle() const { return activeScene_; }
    const std::string& activeSceneName() const { return activeSceneName_; }
    int buildingSceneHandle() const { return buildingScene_ >= 0 ? buildingScene_ : activeScene_; }
    void RequestSceneLoad(const std::string& name, std::shared_ptr<AsyncOperation> op, bool async);
    // Loads at once (start-up and tests outside a frame).
    bool LoadSceneNow(const std::string& name);
    static constexpr int kPersistentScene = -1;

    // Time state (read through engine::Time).
    struct TimeState {
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        float timeScale = 1.0f;
        double time = 0.0;
        double unscaledTime = 0.0;
        double fixedTime = 0.0;
        double lastFrameReal = 0.0;
        double accumulator = 0.0;
        long long frameCount = 0;
        bool inFixedStep = false;
    };
    TimeState& time() { return time_; }

    // Routines and delayed calls (used through Component).
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(uint64_t id);
    void StopRoutines(const Component* owner);
    bool IsRoutineRunning(uint64_t id) const;
    void AddInvoke(Component* owner, std::string name, double delay, double rate, std::function<void()> fn);
    void CancelInvoke(const Component* owner, std::string_view name, bool all);
    bool IsInvoking(const Component* owner, std::string_view name) const;

    // Object bookkeeping (used by GameObject / Component).
    GameObject* CreateObject(std::string name, GameObject* parent);
    void OnComponentAttached(Component* c);
    void QueueStart(Component* c);
    void ActivateTree(GameObject* root);
    void DeactivateTree(GameObject* root);
    void QueueDestroy(GameObject* obj);
    void QueueDestroy(Component* c);
    void DestroyNow(GameObject* obj);
    void DestroyNow(Component* c);
    void MarkPersistent(GameObject* obj);

private:
    struct RoutineEntry;
    struct InvokeEntry;
    void RunPendingStarts();
    void ResumeRoutines(WaitKind phase);
    void ResumeEntry(RoutineEntry& e);
    void FinishEntry(RoutineEntry& e);
    void RunInvokes();
    void FlushDestroys();
    void Collect();
    void PerformSceneLoad();
    void UnloadScene(int handle);
    void EnableComponent(Component* c);

    WorldOptions options_;
    std::unique_ptr<Clock> ownedClock_;
    Clock* clock_;
    TimeState time_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    std::vector<Component*> pendingStart_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<std::unique_ptr<InvokeEntry>> invokes_;
    std::vector<System*> systems_;
    // Systems may add or remove systems while they run, so each pass goes over a snapshot; the
    // snapshot's storage is kept between frames (a nested pass takes a copy of its own).
    std::vector<System*> systemsSnapshot_;
    bool systemsSnapshotInUse_ = false;
    template <class F>
    void ForEachSystem(F&& f) {
        if (systemsSnapshotInUse_) {
            for (auto* s : std::vector<System*>(systems_)) f(s);
            return;
        }
        struct InUse {
            bool& flag;
            ~InUse() { flag = false; }
        } inUse{systemsSnapshotInUse_ = true};
        systemsSnapshot_.assign(systems_.begin(), systems_.end());
        for (auto* s : systemsSnapshot_) f(s);
    }
    std::vector<std::unique_ptr<System>> ownedSystems_;  // released after every object in ~World
    std::vector<Component*> batchQueue_;
    // Stacks of what ActivateTree and DeactivateTree walk: callbacks may add components and
    // children, so each level works on its own slice, and a pooled car switched on or off
    // allocates nothing.
    std::vector<Component*> treeComponents_;
    std::vector<GameObject*> treeChildren_;
    int batchDepth_ = 0;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    bool needsCollect_ = false;
    bool paused_ = false;
    bool quitRequested_ = false;
    int activeScene_ = 0;
    int buildingScene_ = -2;
    int nextScene_ = 1;
    std::string activeSceneName_;
    struct PendingLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        bool async = false;
        int framesWaited = 0;
    };
    std::vector<PendingLoad> pendingLoads_;
    uint64_t nextRoutineId_ = 0;
    World* previous_ = nullptr;
};

// Scoped batch: see World::BeginBatch.
class Batch {
public:
    Batch() { World::Get().BeginBatch(); }
    ~Batch() { World::Get().EndBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
};

template <class T> T* FindObjectOfType() { return World::Get().FindObjectOfType<T>(); }
template <class T> std::vector<T*> FindObjectsOfType() { return World::Get().FindObjectsOfType<T>(); }

}  // namespace engine
