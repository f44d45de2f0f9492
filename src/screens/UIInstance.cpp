/*
 * The first copy to wake registers itself, survives scene loads and lends the audio service a
 * function that reads the current mission. Later copies are destroyed, and the other lifecycle
 * methods act only for the registered one. The rest is small helpers for the input block and the
 * cursor slots.
 */
#include "screens/UIInstance.h"

#include "ads/AdmobNativeController.h"
#include "base/EventSystemManager.h"
#include "bike/SoundControl.h"
#include "platform/core/GameObject.h"
#include "platform/time/Routine.h"
#include "screens/UIGaraManager.h"
#include "screens/UISuggestCursor.h"

namespace {
engine::Routine InputBlock(float seconds) {
    auto* manager = EventSystemManager::Instance();
    // Held as a reference and read again after the wait, since the event system may be gone by
    // then.
    engine::Ref<engine::EventSystem> es = manager ? manager->eventSystem : engine::Ref<engine::EventSystem>();
    if (auto* e = es.Get()) e->SetEnabled(false);
    // Real time, so a stopped game clock cannot keep input switched off.
    co_await engine::WaitRealSeconds(seconds);
    if (auto* e = es.Get()) e->SetEnabled(true);
}
}  // namespace

void UIInstance::Awake() {
    if (UIInstance* live = instance_.Get(); live && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance_ = this;
    engine::DontDestroyOnLoad(gameObject());
    // The audio service picks the city music by the mission being played.
    SoundControl::currentMission = [] {
        UIInstance* ui = UIInstance::Instance();
        return ui ? ui->currentMission : MissionType::None;
    };
}

void UIInstance::OnEnable() {
    // A surplus copy may still get its callbacks after Awake asked for its destruction.
    if (instance_.Get() != this) return;
    if (UIGaraManager* gara = uiGara.Get()) gara->gameObject()->SetActive(true);
}

void UIInstance::Start() {
    if (instance_.Get() != this) return;
    if (auto* view = nativeAds.Get()) view->LoadAds();
}

void UIInstance::OnDestroy() {
    // A surplus copy being destroyed must not remove the live root's function.
    if (instance_.Get() == this) SoundControl::currentMission = nullptr;
}

void UIInstance::BtnDelay() { StartRoutine(InputBlock(waitTime)); }

void UIInstance::ShowCursor(int slot) {
    if (slot < 0 || slot >= static_cast<int>(suggestCursor.size())) return;
    if (UISuggestCursor* c = suggestCursor[static_cast<size_t>(slot)].Get()) c->Init();
}

void UIInstance::HideCursor(int slot) {
    if (slot < 0 || slot >= static_cast<int>(suggestCursor.size())) return;
    if (UISuggestCursor* c = suggestCursor[static_cast<size_t>(slot)].Get()) c->Hide();
}

bool UIInstance::IsCursorShown(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(suggestCursor.size())) return false;
    UISuggestCursor* c = suggestCursor[static_cast<size_t>(slot)].Get();
    return c && c->gameObject()->activeSelf();
}
