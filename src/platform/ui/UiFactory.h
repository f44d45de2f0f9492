#pragma once
// Small builders for UI trees in code (screens, tests).
#include <string>

#include "platform/math/Vector.h"

namespace engine {

class GameObject;
class Button;
class Image;
class Text;
class EventSystem;

class UiFactory {
public:
    // A root canvas with a scaler towards `reference`.
    static GameObject* Canvas(const std::string& name, Vector2 reference = {1080.0f, 1920.0f}, float match = 0.0f);
    static EventSystem* EventSystemObject(const std::string& name = "EventSystem");
    // A rectangle centred in its parent.
    static GameObject* Node(const std::string& name, GameObject* parent, Vector2 size = {100.0f, 100.0f},
                            Vector2 position = {0.0f, 0.0f});
    // A rectangle over the whole parent.
    static GameObject* Stretched(const std::string& name, GameObject* parent);
    static Image* ImageNode(const std::string& name, GameObject* parent, Vector2 size = {100.0f, 100.0f},
                            Vector2 position = {0.0f, 0.0f});
    static Text* TextNode(const std::string& name, GameObject* parent, const std::string& text,
                          Vector2 size = {200.0f, 50.0f});
    // A button with an image, so it catches pointers like a real one.
    static Button* ButtonNode(const std::string& name, GameObject* parent, Vector2 size = {200.0f, 80.0f},
                              Vector2 position = {0.0f, 0.0f});
};

}  // namespace engine
