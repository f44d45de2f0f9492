/*
 * Pickups alternate between ready and cooling down. A rider entering the trigger leads to
 * CollectedAction, then Off, which starts the countTime routine, and that calls On when the
 * seconds run out. Start restores a cooldown from the user data and OnDisable writes the remaining
 * seconds back. Money adds a payment, a glow and a count in the GameManager, while NitroItem adds
 * nitro time to the player's bike.
 */
#include "city/CollectItem.h"

#include <cstdio>
#include <string>

#include "analytics/FirebaseLog.h"
#include "base/TriggerActiveRigid.h"
#include "bike/TorquixBikeControllerPro.h"
#include "city/GameManager.h"
#include "city/UIGamePlayManager.h"
#include "data/Claim.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "screens/UIGameOtherGift.h"

namespace {

// The transparent flag has to follow the alpha: 0.3 needs blending, while 1 returns the item to
// opaque drawing. The colour is reset to white.
void SetItemAlpha(engine::MeshRenderer* r, float alpha) {
    if (!r) return;
    engine::Material* m = r->material();
    m->color = engine::Color{1.0f, 1.0f, 1.0f, alpha};
    m->transparent = alpha < 1.0f;
}

// FixCar cooldowns are never written by SaveTime and are exempt from the length check in Start.
bool Saved(CollectItemType t) { return t != CollectItemType::FixCar; }

}  // namespace

// Minutes are not split into hours: 75 gives 01:15 and 3725 gives 62:05.
std::string CollectItem::FormatTime(int seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
    return buf;
}

void CollectItem::Start() {
    currentTime = UserDataManager::Instance()->GetCollectItemTime(collectItemType, id, currentTime);
    // A stored cooldown longer than the pickup's own cannot have been written by a collection.
    if (currentTime > coutDownTime && coutDownTime >= 0 && Saved(collectItemType)) {
        engine::Debug::LogWarning("CollectItem: saved cooldown " + std::to_string(currentTime) + " s of " +
                                  game_types::Name(collectItemType) + " " + std::to_string(id) +
                                  " is longer than its " + std::to_string(coutDownTime) + " s; cut to it");
        currentTime = coutDownTime;
    }
    if (currentTime <= 0) On();
    else Off();
}

void CollectItem::OnTriggerEnter(engine::Collider* other) {
    // The flag rejects further contacts during the cooldown, in addition to the collider being
    // disabled in Off.
    if (!available_ || !TriggerActiveRigid::IsPlayer(other)) return;
    CollectedAction();
}

void CollectItem::CollectedAction() {
    if (auto* p = particle.Get()) p->Play();
    Off();
}

void CollectItem::Off() {
    available_ = false;
    if (auto* g = gbTime.Get()) g->SetActive(true);
    SetItemAlpha(item.Get(), 0.3f);
    if (auto* c = itemCol.Get()) c->SetEnabled(false);
    // An old countdown must end first, or two routines would both lower currentTime and the
    // cooldown would run at double speed.
    StopRoutine(countRoutine_);
    // Seconds still left are continued, so a restored 40 counts down from 40; at 0 the full
    // coutDownTime starts.
    countRoutine_ = StartRoutine(countTime(currentTime > 0));
}

void CollectItem::On() {
    available_ = true;
    if (auto* g = gbTime.Get()) g->SetActive(false);
    if (auto* c = itemCol.Get()) c->SetEnabled(true);
    SetItemAlpha(item.Get(), 1.0f);
}

engine::Routine CollectItem::countTime(bool fromData) {
    if (!fromData) currentTime = coutDownTime;
    // The label reads the full time at once rather than nothing for the first second.
    if (auto* t = txtTime.Get()) t->SetText(FormatTime(currentTime));
    while (currentTime > 0) {
        co_await engine::WaitSeconds{1.0f};
        currentTime -= 1;
        if (auto* t = txtTime.Get()) t->SetText(FormatTime(currentTime));
    }
    // The routine is about to finish, so its handle is dropped before the item becomes collectable
    // and can start another.
    countRoutine_.Clear();
    On();
}

void CollectItem::SaveTime() {
    // With no data manager present nothing is written, which lets OnDisable run without one.
    if (!Saved(collectItemType) || !UserDataManager::HasInstance()) return;
    UserDataManager::Instance()->SetCollectItemTime(collectItemType, id, currentTime);
}

void CollectItem::OnDisable() {
    SaveTime();
    StopRoutine(countRoutine_);
}

void Money::Off() {
    CollectItem::Off();
    if (auto* g = cirlceGlow.Get()) g->Stop();
}

void Money::On() {
    CollectItem::On();
    if (auto* g = cirlceGlow.Get()) g->Play();
    // counted_ is set only by a collection, so the On call from Start leaves the counter alone.
    // coinCollected thus goes down again as each counted pile returns.
    if (!counted_) return;
    counted_ = false;
    if (GameManager* gm = GameManager::Instance(); gm && gm->coinCollected > 0) gm->coinCollected -= 1;
}

void Money::CollectedAction() {
    if (auto* p = particle.Get()) p->Play();
    auto* data = UserDataManager::Instance();
    // The cooldown is saved with the payment: a ride killed after a pickup must not find the
    // pile ready again.
    Claim::Commit([&] {
        // Set before Off and SaveTime, so the full cooldown is what gets stored and Off takes it
        // as time to continue.
        currentTime = coutDownTime;
        Off();
        SaveTime();
        if (collectItemType == CollectItemType::MoutainMoney) {
            data->SetUserCoin(500);
            const int collectCoin = static_cast<int>(AchievementType::CollectCoin);
            PlayerPreb::SetDailyAchievement(collectCoin, PlayerPreb::GetDailyAchievement(collectCoin) + 1.0f);
        } else if (collectItemType == CollectItemType::Gem) {
            data->SetUserGem(5);
        }
    });
    // The amounts repeat those paid above and have to be changed together with them.
    if (collectItemType == CollectItemType::MoutainMoney) FirebaseLog::LogEarnVirtualCurrency(500, "main_city");
    else if (collectItemType == CollectItemType::Gem) FirebaseLog::LogEarnVirtualCurrency(5, "main_city_diamond");
    if (GameManager* gm = GameManager::Instance()) {
        gm->coinCollected += 1;
        // Set only when the counter was really raised, so On takes back no more than was added.
        counted_ = true;
    }
    if (collectItemType == CollectItemType::MoutainMoney) {
        if (UIGamePlayManager* hud = UIGamePlayManager::Instance())
            if (UIGameOtherGift* gift = hud->uIGameOtherGift.Get()) gift->ShowBonusCoin();
    }
}

void NitroItem::CollectedAction() {
    CollectItem::CollectedAction();
    GameManager* gm = GameManager::Instance();
    // Added to the time already there, so several pickups stack.
    if (auto* bike = gm ? gm->player.Get() : nullptr) bike->nitroTime += kNitroCharge;
}
