// The shared button components every screen's buttons carry, attached once a screen is built.
#include <string>

#include "content/ui/ScreenBuilders.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "screens/Buttons.h"

namespace ScreenBuilders {

void AttachButtonSounds(engine::GameObject* root) {
    if (!root) return;
    for (engine::Button* b : root->GetComponentsInChildren<engine::Button>(true)) {
        // The component doubles as a marker: a button that already has it is skipped, so running
        // this again on the same tree adds no second sound listener.
        if (b->GetComponent<BtnSoundController>()) continue;
        Wire(b, b->gameObject()->AddComponent<BtnSoundController>(), &BtnSoundController::PlaySound, "PlaySound");
    }
}

void AttachDelayClick(engine::GameObject* root, std::initializer_list<const char*> paths) {
    if (!root) return;
    for (const char* path : paths) {
        engine::GameObject* g = root->FindChild(path);
        engine::Button* b = g ? g->GetComponent<engine::Button>() : nullptr;
        // A path that finds no object, or an object without a Button, is skipped silently, so a
        // renamed node loses its delay without any message.
        if (!b || b->GetComponent<BtnDelayClick>()) continue;
        Wire(b, g->AddComponent<BtnDelayClick>(), &BtnDelayClick::ClickDelay, "ClickDelay");
    }
}

}  // namespace ScreenBuilders
