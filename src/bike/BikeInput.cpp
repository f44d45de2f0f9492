/*
 * Tells whether an action is held by asking its key, then the key's WASD partner, then its UI
 * button, and stopping at the first that is down.
 */
#include "bike/BikeInput.h"

namespace TorquixBP_Pro {

engine::KeyCode BikeInput::Alternate(engine::KeyCode k) {
    using engine::KeyCode;
    switch (k) {
        case KeyCode::UpArrow: return KeyCode::W;
        case KeyCode::DownArrow: return KeyCode::S;
        case KeyCode::LeftArrow: return KeyCode::A;
        case KeyCode::RightArrow: return KeyCode::D;
        default: return KeyCode::None;
    }
}

bool BikeInput::Held(engine::KeyCode key, const engine::Ref<UiButton_TQX_Pro>& button) {
    if (key != engine::KeyCode::None && engine::Input::GetKey(key)) return true;
    const engine::KeyCode alt = Alternate(key);
    // None means the key has no partner, as with Space, so there is nothing to ask.
    if (alt != engine::KeyCode::None && engine::Input::GetKey(alt)) return true;
    const UiButton_TQX_Pro* b = button.Get();
    return b && b->isPressed;
}

}  // namespace TorquixBP_Pro
