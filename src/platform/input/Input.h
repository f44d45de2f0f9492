#pragma once
// Keyboard and mouse state as the game reads it. The window feeds key and button changes;
// tests feed them the same way. Changes fed between frames (or during the input phase)
// become visible at the input phase of the frame they belong to: GetKeyDown/GetKeyUp are
// true for exactly that frame, GetKey while the key is held.
#include <string_view>

#include "platform/math/Vector.h"

namespace engine {

enum class KeyCode {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();

    // Buttons 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels, origin at the lower left of the window.
    static Vector2 mousePosition();

    // -1, 0 or 1 from the arrow keys and WASD: "Horizontal" or "Vertical"; 0 for other names.
    static float GetAxisRaw(std::string_view axis);

    // Feeding (window, tests).
    static void SetKey(KeyCode key, bool down);
    static void SetMouseButton(int button, bool down);
    static void SetMousePosition(Vector2 position);
    // Releases everything (focus lost), with key-up edges.
    static void ReleaseAll();
    // Starts the frame's input state; called by the engine's input phase, idempotent per frame.
    static void BeginFrame();
    // Forgets every key and pending change.
    static void Reset();
};

}  // namespace engine
