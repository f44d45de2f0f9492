#pragma once
// Generic singleton components: one reachable instance per class, found in the loaded scenes or
// created on first use, initialised once. A later copy removes its own scene object.
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/TypeName.h"
#include "platform/core/World.h"

enum class SingletonInitializationStatus { None = 0, Initializing = 1, Initialized = 2 };

template <class T>
class MonoSingleton : public engine::Component {
public:
    static T* Instance() {
        if (!instance_) instance_ = engine::FindObjectOfType<T>();
        if (!instance_) {
            engine::GameObject* go = engine::GameObject::Create(engine::ShortTypeName<T>());
            T* created = go->AddComponent<T>();
            instance_ = created;
            created->OnMonoSingletonCreated();
        }
        return instance_.Get();
    }
    static void CreateInstance() {
        DestroyInstance();
        instance_ = Instance();
    }
    static void DestroyInstance() {
        if (T* inst = instance_.Get()) inst->ClearSingleton();
        instance_.Reset();
    }
    // True when an instance is recorded and its object still exists.
    static bool HasInstance() { return static_cast<bool>(instance_); }

    bool IsInitialized() const { return initializationStatus_ == SingletonInitializationStatus::Initialized; }
    SingletonInitializationStatus initializationStatus() const { return initializationStatus_; }

    // Overrides must call this first.
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!instance_) {
            instance_ = self;
            InitializeSingleton();
        } else if (instance_.Get() == self) {
            // Found by Instance before it woke: it still initialises, once.
            InitializeSingleton();
        } else {
            engine::Destroy(gameObject());
        }
    }

    virtual void InitializeSingleton() {
        if (initializationStatus_ != SingletonInitializationStatus::None) return;
        initializationStatus_ = SingletonInitializationStatus::Initializing;
        OnInitializing();
        initializationStatus_ = SingletonInitializationStatus::Initialized;
        OnInitialized();
    }
    virtual void ClearSingleton() {}

protected:
    virtual void OnMonoSingletonCreated() {}
    virtual void OnInitializing() {}
    virtual void OnInitialized() {}

private:
    inline static engine::Ref<T> instance_;
    SingletonInitializationStatus initializationStatus_ = SingletonInitializationStatus::None;
};

// A singleton whose object survives scene loads.
template <class T>
class PersistentMonoSingleton : public MonoSingleton<T> {
protected:
    void OnInitializing() override {
        MonoSingleton<T>::OnInitializing();
        engine::DontDestroyOnLoad(this->gameObject());
    }
};
