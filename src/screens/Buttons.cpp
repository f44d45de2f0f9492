/*
 * Small button handlers that pass a press on to a shared manager or switch a pair of objects, and
 * do nothing where the manager or object is absent.
 */
#include "screens/Buttons.h"

#include "bike/SoundControl.h"
#include "platform/core/GameObject.h"
#include "screens/UIInstance.h"

void BtnDelayClick::ClickDelay() {
    if (UIInstance* ui = UIInstance::Instance()) ui->BtnDelay();
}

void BtnSoundController::PlaySound() {
    if (SoundControl* s = SoundControl::Instance()) s->PlayShot(s->click);
}

// Sets both objects outright instead of toggling, so repeated calls do no harm.
void BtnState::OnBtn() {
    if (engine::GameObject* g = on.Get()) g->SetActive(true);
    if (engine::GameObject* g = off.Get()) g->SetActive(false);
}

void BtnState::OffBtn() {
    if (engine::GameObject* g = on.Get()) g->SetActive(false);
    if (engine::GameObject* g = off.Get()) g->SetActive(true);
}
