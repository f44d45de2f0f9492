/*
 * Builds the canvas that stands for a full-screen ad and hands control back through its close
 * button. The whole tree hangs under one root, so the click handler takes everything away by
 * destroying that root, then calls onClose.
 */
#include "platform/sdk/AdsFullScreenOverlay.h"

#include <memory>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace engine {

GameObject* AdsFullScreenOverlay::Build(const std::string& unitId, std::function<void()> onClose) {
    GameObject* root = UiFactory::Canvas(kRootName);
    DontDestroyOnLoad(root);  // a scene load under the ad must not take its close button away
    Batch batch;
    root->GetComponent<Canvas>()->sortingOrder = kSortingOrder;
    // The window routes clicks to the current event system; a scene without one still gets them.
    if (!EventSystem::current()) root->AddComponent<EventSystem>();

    GameObject* bg = UiFactory::Stretched("background", root);
    bg->AddComponent<Image>()->color = Color{0.05f, 0.05f, 0.08f, 0.94f};

    Text* title = UiFactory::TextNode("title", root, "Test Ad " + unitId, {1000.0f, 160.0f});
    title->alignment = TextAnchor::MiddleCenter;
    title->color = Color::white();
    title->SetFontSize(48);

    Button* close = UiFactory::ButtonNode("closeButton", root, {140.0f, 140.0f});
    auto* rt = close->gameObject()->GetComponent<RectTransform>();
    // Both anchors sit at the corner (1, 1), so the button keeps its 100-unit inward offset
    // whatever the window's shape.
    rt->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    rt->anchoredPosition = {-100.0f, -100.0f};
    close->gameObject()->GetComponent<Image>()->color = Color{0.85f, 0.85f, 0.85f, 1.0f};
    Text* label = UiFactory::TextNode("label", close->gameObject(), "X", {120.0f, 120.0f});
    label->alignment = TextAnchor::MiddleCenter;
    label->color = Color::black();
    label->SetFontSize(64);

    // The handler tests this reference before use, so a root already destroyed elsewhere is not
    // destroyed again.
    Ref<GameObject> self(root);
    auto pending = std::make_shared<std::function<void()>>(std::move(onClose));
    close->onClick.Add(
        [self, pending] {
            if (!*pending) return;
            // Emptied before the call, so a second click finds nothing to run. The function moves
            // into a local, which keeps it alive while the button and its handler go away with the
            // root.
            auto done = std::exchange(*pending, nullptr);
            if (GameObject* r = self.Get()) Destroy(r);
            done();
        },
        "AdsFullScreenOverlay.Close");
    return root;
}

}  // namespace engine
