/*
 * Builds UI objects in code, ready to be filled in by the caller. Images, texts and buttons all go
 * through Node, so the rectangle, size and position are set in one place before the visible
 * component is added. The component builders return the component, and its object is reached
 * through that.
 */
#include "platform/ui/UiFactory.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

GameObject* UiFactory::Canvas(const std::string& name, Vector2 reference, float match) {
    auto* go = GameObject::Create(name);
    RectTransform::Ensure(go);
    // Inside this class the plain name Canvas means the builder function, so the component type
    // needs its namespace.
    go->AddComponent<engine::Canvas>();
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->referenceResolution = reference;
    scaler->matchWidthOrHeight = match;
    return go;
}

// The one builder that adds no rectangle, as this object draws nothing and takes no part in
// layout.
EventSystem* UiFactory::EventSystemObject(const std::string& name) {
    return GameObject::Create(name)->AddComponent<EventSystem>();
}

GameObject* UiFactory::Node(const std::string& name, GameObject* parent, Vector2 size, Vector2 position) {
    auto* go = GameObject::Create(name, parent);
    auto* rt = RectTransform::Ensure(go);
    rt->sizeDelta = size;
    rt->anchoredPosition = position;
    return go;
}

// Takes no size or position because both follow from the parent.
GameObject* UiFactory::Stretched(const std::string& name, GameObject* parent) {
    auto* go = GameObject::Create(name, parent);
    RectTransform::Ensure(go)->StretchToParent();
    return go;
}

Image* UiFactory::ImageNode(const std::string& name, GameObject* parent, Vector2 size, Vector2 position) {
    return Node(name, parent, size, position)->AddComponent<Image>();
}

Text* UiFactory::TextNode(const std::string& name, GameObject* parent, const std::string& text, Vector2 size) {
    auto* t = Node(name, parent, size)->AddComponent<Text>();
    t->SetText(text);
    return t;
}

Button* UiFactory::ButtonNode(const std::string& name, GameObject* parent, Vector2 size, Vector2 position) {
    auto* go = Node(name, parent, size, position);
    // The image goes on first, so it is already there when the Button is added.
    go->AddComponent<Image>();
    return go->AddComponent<Button>();
}

}  // namespace engine
