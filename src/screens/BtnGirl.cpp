/*
 * Keeps the girl button in step with the player's data and distance. Init works out the distance
 * to the next girl, and FillProgess then moves the bar against it and, once it is reached, asks
 * for her to be placed on the road. Changes of companion arrive through UIInstance's event, which
 * is subscribed only while the button is enabled.
 */
#include "screens/BtnGirl.h"

#include <string>

#include "base/GameStateManager.h"
#include "bike/GirlCustom.h"
#include "city/GameManager.h"
#include "city/GirlSpawn.h"
#include "city/UIGamePlayManager.h"
#include "data/UserDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIParticleImage.h"
#include "screens/GaraManager.h"
#include "screens/UIGirl.h"
#include "screens/UIInstance.h"

void BtnGirl::OnEnable() {
    if (UIInstance* ui = UIInstance::Instance()) ui->onItemChangedGirl.Subscribe(this, &BtnGirl::OnItemChanged);
}

void BtnGirl::OnDisable() {
    if (UIInstance* ui = UIInstance::Instance()) ui->onItemChangedGirl.Unsubscribe(this, &BtnGirl::OnItemChanged);
}

// A bad id logs a warning and keeps the present picture; with three avatars, ids 0 to 2 are
// accepted.
void BtnGirl::ShowAvatar(int id) {
    engine::Image* a = avatar.Get();
    if (!a) return;
    if (id < 0 || id >= static_cast<int>(avaGirls.size())) {
        engine::Debug::LogWarning("BtnGirl: no avatar for girl " + std::to_string(id));
        return;
    }
    a->SetSprite(avaGirls[static_cast<size_t>(id)]);
}

void BtnGirl::Init() {
    UserDataManager* data = UserDataManager::HasInstance() ? UserDataManager::Instance() : nullptr;
    if (data) ShowAvatar(data->GetCurrentItemUserUse(ItemType::Girl));
    const int next = Girls::NextIndex();
    if (engine::Text* t = txtLevel.Get()) t->SetText(std::to_string(next));
    const Girl* g = Girls::At(next, "BtnGirl");
    // A missing girl or a negative price both end up as 0, which FillProgess takes to mean that
    // she cannot be met.
    nextDis = g ? static_cast<float>(Girls::PriceKm(*g)) : 0.0f;
    if (nextDis < 0.0f) nextDis = 0.0f;
    if (engine::Image* f = fill.Get()) f->SetFillAmount(Girls::Progress(data ? data->GetUserKm() : 0.0f, nextDis));
}

void BtnGirl::FillProgess(float distanceKm) {
    if (engine::Image* f = fill.Get()) f->SetFillAmount(Girls::Progress(distanceKm, nextDis));
    // A girl who cannot be met (no price) is never asked for.
    if (isCheckGirl || nextDis <= 0.0f || !(distanceKm >= nextDis)) return;
    // Set before the checks below, so reaching the distance is acted on once. If she is already
    // owned or cannot be placed at that moment, later calls do not try again, as this class never
    // clears the flag.
    isCheckGirl = true;
    const int next = Girls::NextIndex();
    UserDataManager* data = UserDataManager::HasInstance() ? UserDataManager::Instance() : nullptr;
    if (!data || data->GetUserItemData(ItemType::Girl, next) || !GirlSpawn::NextGirlIsPlaceable()) return;
    if (engine::UIParticleImage* s = shine.Get()) s->Play();
    if (GameManager* gm = GameManager::Instance()) gm->SpawnGirlPos();
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance())
        if (engine::CanvasGroup* noti = hud->noti.Get()) {
            noti->gameObject()->SetActive(true);
            engine::DOFade(noti, 1.0f, 1.0f);
        }
}

// Only the main state has the garage girl dressed; the avatar follows the change in any state.
void BtnGirl::OnItemChanged(const BaseItemData* item) {
    if (!item || item->itemType != ItemType::Girl) return;
    if (GameStateManager::CurrentState() == GameState::Main)
        if (GaraManager* g = GaraManager::Instance()) Girls::Dress(g->girl.Get(), item->id, "BtnGirl");
    ShowAvatar(item->id);
}

void BtnGirl::Click() {
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) hud->OffGameUI();
    if (UIInstance* ui = UIInstance::Instance())
        if (UIGirl* list = ui->uIGirl.Get()) list->Init();
}
