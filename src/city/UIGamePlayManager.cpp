/*
 * Switches the city HUD on and off around screens, missions and scene loads, and answers its
 * buttons. Awake publishes the one live instance and gives the bike access to its input block.
 * Pause, shop and daily hub take the HUD away through Hide, and OnGameUI brings it back; both kill
 * a running fade first, so the latest call wins. The mission countdown and the coin burst each
 * hold one pending item at a time, kept in missionShowCall and parCoinType.
 */
#include "city/UIGamePlayManager.h"

#include "analytics/FirebaseLog.h"
#include "bike/BikeHP.h"
#include "bike/BikeSeams.h"
#include "bike/SoundControl.h"
#include "bike/TorquixBikeControllerPro.h"
#include "city/GameManager.h"
#include "city/MissionCall.h"
#include "city/UISpeedDetail.h"
#include "city/WantedStars.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/city/Minimap.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIParticleImage.h"
#include "screens/MissionResult.h"
#include "screens/UICrash.h"
#include "screens/UIDailyHunt.h"
#include "screens/UIInstance.h"
#include "screens/UILoading.h"
#include "screens/UIRadaMission.h"
#include "screens/UIPause.h"
#include "screens/UISuggestCursor.h"
#include "platform/time/Time.h"
#include "screens/Panels.h"
#include "screens/UIGroupWord.h"
#include "screens/UIShop.h"

namespace {
// Without a UIInstance the ride counts as free ride.
MissionType Mission() {
    UIInstance* ui = UIInstance::Instance();
    return ui ? ui->currentMission : MissionType::None;
}
engine::Minimap* CityMinimap() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->miniMap.Get() : nullptr;
}
}  // namespace

void UIGamePlayManager::Awake() {
    // A second HUD removes itself and leaves instance_ and the input hook with the first one.
    if (UIGamePlayManager* live = instance_.Get(); live && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance_ = this;
    // The hook looks the instance up on each call instead of capturing this, so it gives null, not
    // a stale address, when no HUD is live.
    TorquixBP_Pro::BikeSeams::hudBikeInput = [] {
        UIGamePlayManager* hud = Instance();
        return hud ? &hud->bikeInput : nullptr;
    };
}

void UIGamePlayManager::OnDestroy() {
    // A duplicate destroyed by Awake comes through here too. Without this test it would clear the
    // instance and the input hook of the live HUD.
    if (instance_.Get() != this) return;
    instance_.Reset();
    TorquixBP_Pro::BikeSeams::hudBikeInput = nullptr;
}

void UIGamePlayManager::OnEnable() {
    UILoading::OnLoadStarting.Subscribe(this, &UIGamePlayManager::HideForLoad);
    if (UISpeedDetail* s = uISpeedDetail.Get())
        if (engine::GameObject* dis = s->gbDis.Get()) dis->SetActive(Mission() == MissionType::None);
    // The Rada mission swaps the distance display for its own panel.
    if (Mission() == MissionType::Rada) {
        if (engine::GameObject* d = uiDis.Get()) d->SetActive(false);
        if (UIRadaMission* rada = uiRadaMission.Get()) rada->gameObject()->SetActive(true);
    }
}

void UIGamePlayManager::Start() {
    engine::CanvasGroup* group = gameUi.Get();
    // On the first opening of the game the HUD is faded out and no mission offer is timed;
    // otherwise it fades in and the countdown starts.
    if (PlayerPreb::FirstTimeOpenGame() != 0) {
        if (group) engine::DOFade(group, 1.0f, 0.5f);
        StartCountDownShowCall();
    } else if (group) {
        engine::DOFade(group, 0.0f, 0.3f);
    }
    UIInstance* ui = UIInstance::Instance();
    if (ui && ui->nitroCursor)
        if (UISuggestCursor* hand = nitroSuggestCursor.Get()) hand->Init();
    if (UIGroupWord* word = uIGroupWord.Get()) word->Init();
}

void UIGamePlayManager::LateUpdate() {
    // Read in LateUpdate, after the frame's Update calls, so the panel shows values that those
    // have already changed.
    if (UISpeedDetail* s = uISpeedDetail.Get()) s->GetCarValue();
    GetNosValues();
}

void UIGamePlayManager::HideForLoad() {
    // Switched off at once, with no fade, unlike Hide.
    if (engine::CanvasGroup* g = gameUi.Get()) g->gameObject()->SetActive(false);
    if (GameManager* gm = GameManager::Instance())
        if (engine::Minimap* m = gm->miniMap.Get()) m->gameObject()->SetActive(false);
    if (engine::GameObject* d = mobileDrag.Get()) d->SetActive(false);
}

void UIGamePlayManager::OnDisable() {
    UILoading::OnLoadStarting.Unsubscribe(this, &UIGamePlayManager::HideForLoad);
    // Stops a fade that would otherwise go on working on the group after the HUD is disabled.
    if (engine::CanvasGroup* g = gameUi.Get()) engine::Tweens::Kill(g);
    // The scene ends under a burst still in flight: its coins are the player's all the same.
    if (parCoinType != ParCoinType::None) BonusCoin();
}

bool UIGamePlayManager::IsShown() const {
    engine::CanvasGroup* g = gameUi.Get();
    return g && g->gameObject()->activeInHierarchy();
}

void UIGamePlayManager::GetNosValues() {
    GameManager* gm = GameManager::Instance();
    auto* bike = gm ? gm->player.Get() : nullptr;
    if (!bike) return;
    // The bar is full at a nitroTime of 4; a nitroTime of 1 gives a fill of 0.25.
    if (engine::Image* bar = imgNos.Get()) bar->SetFillAmount(bike->nitroTime * 0.25f);
}

void UIGamePlayManager::OnGameUI() {
    // A result screen keeps the screen: nothing that ends late (a start panel, a wasted
    // sequence) brings the HUD back over it.
    if (MissionResult::ResultShown()) return;
    if (SoundControl* s = SoundControl::Instance()) s->OnCarSound();
    if (engine::CanvasGroup* g = gameUi.Get()) {
        g->gameObject()->SetActive(true);
        g->blocksRaycasts = true;
        // A fade-out from Hide may still be running, and its end would switch the group off again
        // under the returning HUD.
        engine::Tweens::Kill(g);
        // Unscaled, because the shop and the daily hub set the time scale to 0 and a scaled fade
        // would stand still.
        engine::DOFade(g, 1.0f, 0.5f)->SetUnscaled();
    }
    // The mega ramp gets its HUD back without the minimap.
    if (Mission() != MissionType::MegaRamp)
        if (engine::Minimap* m = CityMinimap()) m->FadeIn();
    if (engine::GameObject* drag = mobileDrag.Get()) drag->SetActive(true);
}

void UIGamePlayManager::Hide(bool withMinimap) {
    if (engine::CanvasGroup* g = gameUi.Get()) {
        engine::Tweens::Kill(g);
        // A HUD fading out takes no presses meant for the popup coming in over it.
        g->blocksRaycasts = false;
        // The group may be gone before the fade ends, so the callback holds a Ref and tests it
        // instead of keeping the raw pointer.
        engine::Ref<engine::CanvasGroup> ref(g);
        engine::DOFade(g, 0.0f, 0.2f)->SetUnscaled().OnComplete([ref] {
            if (engine::CanvasGroup* group = ref.Get()) group->gameObject()->SetActive(false);
        });
    }
    if (withMinimap)
        if (engine::Minimap* m = CityMinimap()) m->FadeOut();
    if (SoundControl* s = SoundControl::Instance()) s->OffCarSound();
    if (engine::GameObject* drag = mobileDrag.Get()) drag->SetActive(false);
}

void UIGamePlayManager::OffGameUI() { Hide(true); }
void UIGamePlayManager::OffGameUIWitthoutMiMap() { Hide(false); }

void UIGamePlayManager::StartCountDownShowCall() {
    // Offers belong to free ride: during a mission, or with the bike broken, the call does nothing
    // and a countdown already running is left alone.
    if (Mission() != MissionType::None) return;
    if (GameManager* gm = GameManager::Instance(); gm && gm->isCarBreak) return;
    MissionCall* call = missionCall.Get();
    if (!call) return;
    // One countdown at a time: a restart begins the full delay again.
    StopRoutine(missionShowCall);
    missionShowCall = StartRoutine(call->CountTimeShow());
}

void UIGamePlayManager::StopCountDownShowCall() { StopRoutine(missionShowCall); }

void UIGamePlayManager::ResumeCountDownShowCall() {
    if (missionShowCall.IsRunning()) return;
    if (MissionCall* call = missionCall.Get(); call && call->isOpen()) return;
    StartCountDownShowCall();
}

void UIGamePlayManager::SpawnParCoin(ParCoinType type) {
    // A burst still in flight is paid now: the new one takes over the effect, not its reward.
    if (parCoinType != ParCoinType::None) BonusCoin();
    // Set before the burst plays, since BonusCoin takes the amount from this field. If Dritf
    // arrives while Wanted is in flight, 3000 is paid for Wanted at once and 3000 for Dritf later.
    parCoinType = type;
    if (engine::UIParticleImage* burst = parCoin.Get()) burst->Play();
    else BonusCoin();  // no burst to wait for: pay now
}

int UIGamePlayManager::BonusAmount(ParCoinType type) {
    switch (type) {
        case ParCoinType::Wanted: return 3000;
        case ParCoinType::ComercialX2: return 1000;
        case ParCoinType::Comercial: return 200;
        // The drift bonus popup promises three times the 1000 coins it pays when declined.
        case ParCoinType::Dritf: return 3000;
        case ParCoinType::None: break;
    }
    return 0;
}

void UIGamePlayManager::BonusCoin() {
    const ParCoinType type = parCoinType;
    // Cleared before paying, so a repeated call finds None, gets the amount 0 and leaves. That
    // lets the burst's end, a new burst and OnDisable all call this without paying twice.
    parCoinType = ParCoinType::None;
    const int amount = BonusAmount(type);
    if (amount <= 0) return;
    UserDataManager::Instance()->SetUserCoin(amount);
    // The log gets the same amount as the wallet, under a source name that depends on the type;
    // the copy in type is needed because the field is already None.
    switch (type) {
        case ParCoinType::Wanted: FirebaseLog::LogEarnVirtualCurrency(amount, "wanted_5_stars"); break;
        case ParCoinType::ComercialX2: FirebaseLog::LogEarnVirtualCurrency(amount, "commercial_coin_x2"); break;
        case ParCoinType::Comercial: FirebaseLog::LogEarnVirtualCurrency(amount, "commercial_coin"); break;
        case ParCoinType::Dritf: FirebaseLog::LogEarnVirtualCurrency(amount, "drift"); break;
        default: break;
    }
}

engine::Routine UIGamePlayManager::Flash() {
    if (engine::GameObject* f = flash.Get()) f->SetActive(true);
    co_await engine::WaitSeconds{0.05f};
    // Fetched again after the wait, as the object may have gone in the meantime.
    if (engine::GameObject* f = flash.Get()) f->SetActive(false);
}

void UIGamePlayManager::PlayFlash() { StartRoutine(Flash()); }

void UIGamePlayManager::BlackEffect() {
    UIInstance* ui = UIInstance::Instance();
    engine::Image* black = ui ? ui->layerBlack.Get() : nullptr;
    if (!black) return;
    black->gameObject()->SetActive(true);
    engine::Ref<engine::Image> ref(black);
    // Goes to black in 0.3 seconds, then hands over to ClearBlackLayer for 0.2 seconds back to
    // clear, about half a second in all.
    engine::DOFade(black, 1.0f, 0.3f)->OnComplete([ref] {
        ClearBlackLayer(ref.Get(), 0.2f);
    });
}

void UIGamePlayManager::ClearBlackLayer(engine::Image* black, float seconds) {
    // Null is a normal input: BlackEffect passes whatever its Ref still holds when the first fade
    // ends.
    if (!black) return;
    engine::Ref<engine::Image> ref(black);
    engine::DOFade(black, 0.0f, seconds)->OnComplete([ref] {
        if (engine::Image* b = ref.Get()) b->gameObject()->SetActive(false);
    });
}

void UIGamePlayManager::Click_ReSpawnCar() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // A broken bike can't just be set upright; the button opens the crash panel instead.
    if (gm->isCarBreak) {
        if (UICrash* crash = uICrash.Get()) crash->Init();
        return;
    }
    gm->TurnCar(false);
}

void UIGamePlayManager::ClickRepairCar() {
    GameManager* gm = GameManager::Instance();
    auto* bike = gm ? gm->player.Get() : nullptr;
    BikeHP* hp = bike ? bike->GetComponent<BikeHP>() : nullptr;
    // Repair is offered below 80 only: at 79 the panel opens, at 80 the press does nothing.
    if (hp && hp->hp < 80)
        if (UICrash* crash = uICrash.Get()) crash->Init();
}

void UIGamePlayManager::ClickPause() {
    // The daily hub keeps the ride frozen on its own; pausing under it would stack a second screen.
    if (UIInstance* ui = UIInstance::Instance(); ui && Panels::IsShown(ui->uIDailyHunt.Get())) return;
    GameManager* gm = GameManager::Instance();
    // A city without a bike (a mission whose level is missing) still has a way out.
    if (!gm || !gm->player) {
        if (UILoading* loading = UILoading::Current()) loading->LoadScence("Garage");
        return;
    }
    // On the mega ramp the minimap is left untouched, matching OnGameUI, which doesn't fade it in
    // there.
    if (Mission() == MissionType::MegaRamp) OffGameUIWitthoutMiMap();
    else OffGameUI();
    if (UIInstance* ui = UIInstance::Instance())
        if (UIPause* pause = ui->uIPause.Get()) pause->Init();
}

void UIGamePlayManager::OpenDailyHunt() {
    UIInstance* ui = UIInstance::Instance();
    // Tested before the clock stops: with no hub to open, nothing would be there to start the ride
    // again.
    if (!ui || !ui->uIDailyHunt) return;
    if (UIShop* shop = ui->uIShop.Get(); shop && Panels::IsShown(shop)) return;
    engine::Time::SetTimeScale(0.0f);
    OffGameUI();
    UIDailyHunt::Open();
}

void UIGamePlayManager::OpenTrafficFine() {
    // With no stars there is nothing to fine, so the press is ignored.
    if (WantedStars::Level() <= 0) return;
    if (UITrafficFine* fine = uITrafficFine.Get()) fine->Init();
    // The hand that points at the meter has done its work once the panel is asked for.
    if (WantedStars* meter = wantedStars.Get())
        if (UISuggestCursor* hand = meter->uISuggestCursor.Get()) hand->Hide();
}

void UIGamePlayManager::ClickShop() {
    UIInstance* ui = UIInstance::Instance();
    UIShop* shop = ui ? ui->uIShop.Get() : nullptr;
    if (!shop || Panels::IsShown(shop)) return;
    Panels::Show(shop);
    // A refused show (another panel still coming in) must not leave the ride frozen and hidden.
    if (!Panels::IsShown(shop)) return;
    // The HUD goes and the clock stops only after the shop is known to be up. The fade still
    // finishes with the time scale at 0, because Hide runs it unscaled.
    OffGameUI();
    engine::Time::SetTimeScale(0.0f);
}
