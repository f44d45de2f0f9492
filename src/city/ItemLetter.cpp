/*
 * Shows the model of one letter and, when the player touches it, hands that letter to the HUD's
 * word bar and switches itself off.
 */
#include "city/ItemLetter.h"

#include "base/TriggerActiveRigid.h"
#include "city/UIGamePlayManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "screens/UIGroupWord.h"

void ItemLetter::Init(LetterType letter) {
    const auto i = static_cast<size_t>(letter);
    // A negative value turns into a huge size_t, so this one test refuses both ends of the range,
    // and letterType stays as it was.
    if (i >= model.size()) {
        engine::Debug::LogWarning("ItemLetter: no model for letter " + std::to_string(static_cast<int>(letter)));
        return;
    }
    letterType = letter;
    if (auto* m = model[i].Get()) m->SetActive(true);
}

void ItemLetter::OnTriggerEnter(engine::Collider* other) {
    if (TriggerActiveRigid::IsPlayer(other)) CollectedAction();
}

void ItemLetter::CollectedAction() {
    if (auto* p = particle.Get()) p->Play();
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance())
        if (UIGroupWord* bar = hud->uIGroupWord.Get()) bar->GetLetter(letterType);
    gameObject()->SetActive(false);
}
