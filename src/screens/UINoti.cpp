/*
 * Opens the notice panel through its UIAnim, or does nothing without one, and switches a vote
 * cell's marker and picture together.
 */
#include "screens/UINoti.h"

#include "base/UIAnim.h"
#include "platform/core/GameObject.h"

void UINoti::Init(int) {
    if (auto* anim = GetComponent<UIAnim>()) anim->Show();
}

void ChildVoteCar::On() {
    if (engine::GameObject* t = ticker.Get()) t->SetActive(true);
    if (engine::Image* img = imgState.Get()) img->SetSprite(select);
}

void ChildVoteCar::Off() {
    if (engine::GameObject* t = ticker.Get()) t->SetActive(false);
    if (engine::Image* img = imgState.Get()) img->SetSprite(unselect);
}
