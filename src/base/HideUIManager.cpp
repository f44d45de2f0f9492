/*
 * Passes toggle changes on to listeners, which deactivate their objects and can also fade their
 * own canvas group.
 */
#include "base/HideUIManager.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Toggle.h"

bool HideUIManager::IsHide() {
    HideUIManager* m = instance_.Get();
    return m && m->toggle && m->toggle->isOn();
}

void HideUIManager::Start() {
    if (auto* t = toggle.Get()) t->onValueChanged.Subscribe(this, [](bool on) { OnHideUIChanged.Invoke(on); });
}

void HideUIListener::Apply(bool isOn) {
    for (auto& g : gameObjects)
        if (auto* go = g.Get()) go->SetActive(!isOn);
    if (!autoAlphaWithCanvasGroup) return;
    auto* cg = GetComponent<engine::CanvasGroup>();
    // The group is added only when something must be hidden; showing without a group changes no
    // alpha.
    if (isOn) {
        if (!cg) cg = gameObject()->AddComponent<engine::CanvasGroup>();
        cg->alpha = 0.0f;
    } else if (cg) {
        cg->alpha = 1.0f;
    }
}
