#pragma once
// Drives the UI by object path ("Root/panel/btnClaim"), as tests and scripted input do.
// Presses go through the event system at the control's centre, so whatever would stop a finger
// (inactive, not interactable, input off, something on top) stops them too.
#include <string>
#include <string_view>

#include "platform/math/Vector.h"

namespace engine {

class GameObject;

class UiDriver {
public:
    // Finds by path from a root, inactive objects included; null when absent.
    static GameObject* Find(std::string_view path);

    // Down and up at the centre; false (with a warning saying why) when the press is refused.
    static bool Press(std::string_view path);
    static bool Press(GameObject* go);
    static bool PointerDown(std::string_view path, int pointerId = 0);
    static bool PointerUp(std::string_view path, int pointerId = 0);
    // The mouse moves onto / off the object.
    static bool PointerEnter(std::string_view path);
    static bool PointerExit(std::string_view path);
    // Why the last press or pointer call was refused ("" when accepted).
    static const std::string& lastRefusal();

    // Readers: the object at the path (or, for text and sprites, the first one below it).
    static std::string TextOf(std::string_view path);
    static std::string PlainTextOf(std::string_view path);
    static float AlphaOf(std::string_view path);
    static std::string SpriteNameOf(std::string_view path);
    static float FillOf(std::string_view path);
    static bool IsActive(std::string_view path);
    static bool IsActiveSelf(std::string_view path);
    static bool Exists(std::string_view path) { return Find(path) != nullptr; }

    // Screen position (pixels) of an object's rectangle centre.
    static Vector2 ScreenCenter(GameObject* go);
};

}  // namespace engine
