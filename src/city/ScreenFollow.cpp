/*
 * Projects a world point through the city camera and puts a HUD label on it, or makes the label
 * transparent when the point can't be shown. Awake prepares anchors and canvas group once; Place
 * does the rest from scratch on each call.
 */
#include "city/ScreenFollow.h"

#include "city/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

void ScreenFollow::Awake() {
    engine::RectTransform* rt = engine::RectTransform::Ensure(gameObject());
    // Both anchors sit on the parent's lower left corner, so the anchoredPosition set in Place
    // counts from there whatever the parent's size.
    rt->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    if (!GetComponent<engine::CanvasGroup>()) {
        auto* group = gameObject()->AddComponent<engine::CanvasGroup>();
        // A label over the street, never a button.
        group->interactable = false;
        group->blocksRaycasts = false;
    }
}

void ScreenFollow::Place() {
    onScreen_ = false;
    auto* group = GetComponent<engine::CanvasGroup>();
    engine::GameObject* at = target.Get();
    GameManager* gm = GameManager::Instance();
    engine::Camera* cam = gm && gm->camGame.Get() ? gm->camGame.Get() : engine::Camera::main();
    engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
    if (at && cam && canvas) {
        const engine::Vector3 world = at->transform().position() + offset;
        const engine::Vector3 screen = cam->WorldToScreenPoint(world);
        const float distance = glm::length(world - cam->transform().position());
        // A point behind the camera still yields an x and y, so the depth has to be tested too.
        // With maxDistance 90, a target 95 units away is hidden.
        if (screen.z > 0.0f && distance <= maxDistance) {
            onScreen_ = true;
            engine::RectTransform::Of(gameObject())->anchoredPosition = canvas->ScreenToCanvas({screen.x, screen.y});
        }
    }
    // Only the alpha changes: a deactivated object would get no LateUpdate and could not come
    // back.
    if (group) group->SetAlpha(onScreen_ ? 1.0f : 0.0f);
}
