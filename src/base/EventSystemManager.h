#pragma once
// Keeps the one UI event system across scenes; later copies remove themselves.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/EventSystem.h"

class EventSystemManager : public engine::Component {
public:
    engine::Ref<engine::EventSystem> eventSystem;
    static EventSystemManager* Instance() { return instance_.Get(); }

protected:
    void Awake() override {
        if (!instance_) instance_ = this;
        else if (instance_.Get() != this) engine::Destroy(gameObject());
        engine::DontDestroyOnLoad(gameObject());
    }

private:
    static inline engine::Ref<EventSystemManager> instance_;
};
