/*
 * Connects the manager and its listeners through a static event, so neither holds a reference to
 * the other. Changes arrive by the event, while the present state is read through IsHide, which
 * gives false until a manager has woken.
 */
#pragma once
// Hides chosen parts of the UI while a toggle is on (clean screen captures).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace engine {
class Toggle;
class GameObject;
}  // namespace engine

class HideUIManager : public engine::Component {
public:
    engine::Ref<engine::Toggle> toggle;
    static inline engine::Event<bool> OnHideUIChanged;
    static bool IsHide();

protected:
    void Awake() override { instance_ = this; }
    void Start() override;

private:
    static inline engine::Ref<HideUIManager> instance_;
};

class HideUIListener : public engine::Component {
public:
    bool autoAlphaWithCanvasGroup = true;
    std::vector<engine::Ref<engine::GameObject>> gameObjects;

    void Apply(bool isOn);

protected:
    void Awake() override { HideUIManager::OnHideUIChanged.Subscribe(this, &HideUIListener::Apply); }
    // The event carries changes only, so a newly enabled listener must read the present state
    // itself.
    void OnEnable() override { Apply(HideUIManager::IsHide()); }
    void OnDestroy() override { HideUIManager::OnHideUIChanged.Unsubscribe(this, &HideUIListener::Apply); }
};
