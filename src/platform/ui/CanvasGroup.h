#pragma once
// Alpha, interactability and input blocking for a whole branch. Alpha multiplies down the
// tree; a group with ignoreParentGroups starts the product again.
#include "platform/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void SetAlpha(float a) { alpha = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a); }

    // Product of the group alphas over `go` and its ancestors.
    static float GroupAlpha(const GameObject* go);
    // False when a group above says not interactable.
    static bool GroupsAllowInteraction(const GameObject* go);
    // False when a group above lets pointers through.
    static bool GroupsBlockRaycasts(const GameObject* go);
};

}  // namespace engine
