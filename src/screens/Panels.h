#pragma once
// Showing and hiding a screen held by the UI root through its panel animator.
#include "base/UIAnim.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Panels {
inline UIAnim* AnimOf(const engine::Component* screen) {
    return screen ? screen->gameObject()->GetComponent<UIAnim>() : nullptr;
}
inline void Show(const engine::Component* screen) {
    if (UIAnim* a = AnimOf(screen)) a->Show();
}
inline void Hide(const engine::Component* screen) {
    if (UIAnim* a = AnimOf(screen)) a->Hide();
}
inline bool IsShown(const engine::Component* screen) {
    UIAnim* a = AnimOf(screen);
    return a && a->gameObject()->activeInHierarchy() && a->status() != UIAnimStatus::IsHide &&
           a->status() != UIAnimStatus::IsHiding;
}
// False while the panel's object is merely active without being shown (the builder leaves it
// active until its first frame hides it): what a screen does when enabled waits for a real show.
inline bool IsOpening(const engine::Component* screen) {
    UIAnim* a = AnimOf(screen);
    return !a || a->status() != UIAnimStatus::IsHide;
}
}  // namespace Panels
