/*
 * The list hands girl i to cell i, and from then on each cell works alone: it paints itself from
 * the user data and listens to the UI root's girl selection event. A press raises that event,
 * which moves the outline in the listening cells and lets the cell of the chosen girl store her
 * when she is owned. In the city a press also dresses the passenger and refreshes the HUD button.
 * A cell without a girl from Init ignores presses and events.
 */
#include "screens/UIGirl.h"

#include <cstdio>

#include "base/GameStateManager.h"
#include "bike/BikeComponent.h"
#include "bike/GirlCustom.h"
#include "bike/TorquixBikeControllerPro.h"
#include "city/GameManager.h"
#include "city/UIGamePlayManager.h"
#include "city/UISpeedDetail.h"
#include "data/GameDataManager.h"
#include "data/UserDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/BtnGirl.h"
#include "screens/ChildOption.h"
#include "screens/Panels.h"
#include "screens/UIInstance.h"

namespace {
UserDataManager* Data() { return UserDataManager::HasInstance() ? UserDataManager::Instance() : nullptr; }
bool InCity() { return GameStateManager::CurrentState() == GameState::Play; }
void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}
}  // namespace

void UIGirl::Init() {
    Panels::Show(this);
    const int count = Girls::Count();
    if (count > static_cast<int>(childGirls.size()))
        engine::Debug::LogWarning("UIGirl: " + std::to_string(count) + " girls but " + std::to_string(childGirls.size()) +
                                  " cells; the rest are not listed");
    // With 5 girls and 4 cells the loop stops after i = 3; with more cells than girls the spare
    // cells are left as they are.
    for (int i = 0; i < count && i < static_cast<int>(childGirls.size()); ++i)
        if (ChildGirl* cell = childGirls[static_cast<size_t>(i)].Get()) cell->Init(Girls::At(i, "UIGirl"));
}

void UIGirl::Click_Back() {
    Panels::Hide(this);
    if (InCity())
        if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) hud->OnGameUI();
}

void ChildGirl::Listen(bool on) {
    UIInstance* ui = UIInstance::Instance();
    // Init may run many times on one cell, so the flag keeps the handler from being added twice.
    // Without a UI root the flag stays unchanged and a later call can still subscribe.
    if (!ui || on == listening_) return;
    if (on) ui->onItemChangedGirl.Subscribe(this, &ChildGirl::OnItemChanged);
    else ui->onItemChangedGirl.Unsubscribe(this, &ChildGirl::OnItemChanged);
    listening_ = on;
}

// Nothing here subscribes again on enable: a cell that was hidden hears selections only after its
// next Init.
void ChildGirl::OnDisable() { Listen(false); }

void ChildGirl::Init(const Girl* girl) {
    if (!girl) return;
    Listen(true);
    currentItem = girl;
    UserDataManager* data = Data();
    const float saved = data ? data->GetUserKm() : 0.0f;
    // The saved distance stands in when the city HUD or its speed detail is absent.
    float ridden = saved;
    if (InCity())
        if (UIGamePlayManager* hud = UIGamePlayManager::Instance())
            if (UISpeedDetail* speed = hud->uISpeedDetail.Get()) ridden = speed->disRecord;
    const int price = Girls::PriceKm(*girl);
    if (engine::Text* t = txtName.Get()) t->SetText(girl->name);
    if (engine::Text* t = txtKM.Get()) {
        char buf[64];
        // 12.5 km ridden towards a price of 40 reads "12.50/40KM".
        std::snprintf(buf, sizeof buf, "%.2f/%dKM", static_cast<double>(ridden), price);
        t->SetText(buf);
    }
    if (engine::Image* a = avatar.Get(); a && ChildOption::avatarOf) a->SetSprite(ChildOption::avatarOf(*girl));
    if (engine::Image* f = fill.Get()) {
        // A second Init may come while the bar is still filling; two tweens would both write the
        // fill amount.
        engine::Tweens::Kill(f);
        f->SetFillAmount(0.0f);
        engine::DOFillAmount(f, Girls::Progress(saved, static_cast<float>(price)), 1.0f)->SetUnscaled();
    }
    const bool owned = data && data->GetUserItemData(ItemType::Girl, girl->id);
    SetActive(locked, !owned);
    // Offered already and not taken; the last girl is offered again, so she is only locked.
    SetActive(rejected, !owned && girl->id < Girls::NextIndex());
    SetActive(outline, data && data->GetCurrentItemUserUse(ItemType::Girl) == girl->id);
}

void ChildGirl::OnItemChanged(const BaseItemData* item) {
    if (!item || item->itemType != ItemType::Girl || !currentItem) return;
    // The outline follows the pressed girl even if she is not owned; the next Init puts it back on
    // the stored one.
    SetActive(outline, item->id == currentItem->id);
    UserDataManager* data = Data();
    // Only the chosen girl's own cell passes, so the choice is not written once per listening
    // cell.
    if (item->id != currentItem->id || !data || !data->GetUserItemData(ItemType::Girl, item->id)) return;
    data->SetCurrentItemUserUse(ItemType::Girl, item->id);
    SetActive(locked, false);
}

void ChildGirl::Click() {
    if (!currentItem) return;
    // Raised before the city check because the garage needs the selection too.
    if (UIInstance* ui = UIInstance::Instance()) ui->onItemChangedGirl.Invoke(currentItem);
    if (!InCity()) return;
    GameManager* gm = GameManager::Instance();
    if (auto* bike = gm ? gm->player.Get() : nullptr)
        if (auto* bc = bike->GetComponent<BikeComponent>()) Girls::Dress(bc->girl.Get(), currentItem->id, "ChildGirl");
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance())
        if (BtnGirl* b = hud->btnGirl.Get()) b->Init();
}
