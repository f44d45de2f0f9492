/*
 * Closes a won mission: it stops the ride, works out the reward, shows the result and takes the
 * player to the next scene. Init does the bookkeeping at once and leaves the show to tweens, which
 * swap the intro for the result panel, start the rows through InitDes and finally show the claim
 * group. The claim handlers pay through MissionResult and share isClaimed, while the exits share
 * leaving_. Tweens carry the component's address as id, so OnDisable can stop them before it hides
 * the panels and clears the ride's counts.
 */
#include "screens/UIWin.h"

#include <string>

#include "base/GameStateManager.h"
#include "base/UIAnim.h"
#include "bike/BikeComponent.h"
#include "bike/TorquixBikeControllerPro.h"
#include "city/GameManager.h"
#include "city/UIGamePlayManager.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIParticleImage.h"
#include "screens/ChildWin.h"
#include "screens/Counters.h"
#include "screens/MissionResult.h"
#include "screens/UIFail.h"
#include "screens/UIInstance.h"

namespace {

MissionType Mission() {
    UIInstance* ui = UIInstance::Instance();
    return ui ? ui->currentMission : MissionType::None;
}

void SetOn(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& t, int value) {
    if (engine::Text* text = t.Get()) text->SetText(std::to_string(value));
}

}  // namespace

bool UIWin::CheckOn() const {
    // The panels are asked, not the screen's own object. A panel left active would make Init
    // refuse the next win, which is why OnDisable hides them too.
    const UIAnim* w = win.Get();
    const UIAnim* i = intro.Get();
    return (w && w->gameObject()->activeSelf()) || (i && i->gameObject()->activeSelf());
}

void UIWin::KillTweens() { engine::Tweens::KillById(static_cast<const void*>(this)); }

void UIWin::Init() {
    UIInstance* ui = UIInstance::Instance();
    // A second finish, or a finish reported over the fail screen, is ignored.
    if (CheckOn()) return;
    if (UIFail* fail = ui ? ui->uiFail.Get() : nullptr; fail && fail->gameObject()->activeSelf()) return;
    // The number ties a video's answer to the opening that asked for it, since isClaimed is reset
    // further down. An answer from opening 5 no longer matches once opening 6 is up.
    ++opening_;
    leaving_ = false;
    KillTweens();
    const MissionType type = Mission();

    GameStateManager::Complete();
    MissionResult::ClearForResult();
    GameManager* gm = GameManager::Instance();
    auto* bike = gm ? gm->player.Get() : nullptr;
    if (bike) bike->StopBike();

    if (UIAnim* i = intro.Get()) i->Show();
    for (auto& row : childWins)
        if (ChildWin* r = row.Get()) r->gameObject()->SetActive(false);
    if (ui) ui->stopBreakCar = true;
    MissionResult::ShowMrec("Default");

    // The banners stay where the last win left them, so they go back to their starting points
    // before sliding again.
    if (engine::RectTransform* t = title.Get()) t->anchoredPosition.x = kTitleStartX;
    if (engine::RectTransform* t = title2.Get()) t->anchoredPosition.x = kTitle2StartX;
    if (bike)
        if (auto* component = bike->GetComponent<BikeComponent>()) component->PlayCamWin();

    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    switch (type) {
        case MissionType::RopeBank:
            MissionResult::StopPoliceCars();
            if (hud) hud->OffGameUI();
            break;
        case MissionType::Shipper:
        case MissionType::Rada:
        case MissionType::ZigZag:
            if (hud) hud->OffGameUI();
            MissionResult::StopCountdown(type);
            break;
        case MissionType::MegaRamp:
            if (hud) {
                hud->OffGameUIWitthoutMiMap();
                SetOn(hud->mobileDrag, false);
            }
            break;
        default: break;
    }

    SetOn(claim, false);
    isClaimed = false;
    if (MissionResult::HasTable(type)) {
        if (engine::Text* m = txtMode.Get()) m->SetText(MissionResult::WinMode(type));
        reward = MissionResult::WinBase(type);
    }
    // The level before this win.
    reward = MissionResult::WithLevelStep(reward, MissionResult::Level(type));
    bonus = MissionResult::Bonus(reward);
    const MissionResult::Reward total{reward, bonus};
    SetText(txtX3, total.Tripled());
    SetText(txtTotalReward, total.Total());
    // The level goes up only after the reward has been worked out; raised earlier, this win would
    // be paid at the next level's step.
    const int level = MissionResult::RaiseLevel(type);
    MissionResult::CountOpening(type);
    gameObject()->SetActive(true);

    engine::Ref<UIWin> self(this);
    const void* id = static_cast<const void*>(this);
    if (engine::RectTransform* t = title.Get())
        engine::DOAnchorPosX(t, kTitleEndX, kTitleSlide)->SetDelay(kTitleDelay).SetId(id);
    engine::RectTransform* t2 = title2.Get();
    if (t2) engine::DOAnchorPosX(t2, kTitle2EndX, kTitleSlide)->SetDelay(kTitleDelay).SetId(id);
    // Runs 4.7 s after Init: the 1.2 s delay plus the 3.5 s scale tween, which serves as a timer.
    // The banners came to rest at 2.7 s.
    auto showResult = [self] {
        UIWin* screen = self.Get();
        if (!screen) return;
        if (UIAnim* i = screen->intro.Get()) i->Hide();
        if (UIAnim* w = screen->win.Get()) w->Show({}, [self] {
            if (UIWin* s = self.Get()) s->InitDes();
        });
        engine::GameObject* group = screen->claim.Get();
        engine::Transform& target = group ? group->transform() : screen->transform();
        // Another scale tween used as a clock. It starts with the result panel, not with the rows,
        // so the claim group appears at 4.7 + 7.5 = 12.2 s after Init.
        engine::DOScale(target, 1.0f, kClaimDelay)->SetId(static_cast<const void*>(screen)).OnComplete([self] {
            if (UIWin* s = self.Get()) SetOn(s->claim, true);
        });
    };
    engine::Transform& scaled = t2 ? t2->transform() : transform();
    engine::DOScale(scaled, 1.0f, kTitleScale)->SetDelay(kTitleDelay).SetId(id).OnComplete(showResult);

    MissionResult::LogWin(type, level);
}

void UIWin::InitDes() {
    UIInstance* ui = UIInstance::Instance();
    if (!ui) return;
    // The first row starts at once, the others 2 s and 4 s later. They show the time, then
    // obtacle, then airTime.
    if (ChildWin* r = childWins[0].Get()) r->Init(ui->coutTime, true);
    engine::Ref<UIWin> self(this);
    const void* id = static_cast<const void*>(this);
    auto later = [self](size_t row) {
        return [self, row] {
            UIWin* s = self.Get();
            UIInstance* root = UIInstance::Instance();
            if (!s || !root) return;
            // The count is read when the row starts, not when the tween is made, so it must still
            // be in UIInstance by then.
            if (ChildWin* r = s->childWins[row].Get()) r->Init(row == 1 ? root->obtacle : root->airTime, true);
        };
    };
    engine::DOScale(transform(), 1.0f, kRow1Delay)->SetId(id).OnComplete(later(1));
    engine::DOScale(transform(), 1.0f, kRow2Delay)->SetId(id).OnComplete(later(2));
}

void UIWin::ClickClaim() {
    if (isClaimed) return;
    // Set before paying, so a second press or a video's late answer finds the reward taken.
    isClaimed = true;
    MissionResult::PayWinClaim({reward, bonus}, false);
    if (engine::UIParticleImage* burst = parCoin.Get()) burst->Play();
}

void UIWin::ClickClaimX3() {
    // isClaimed stays false while the video plays, so the plain claim remains open if no reward
    // comes. Whichever pays first shuts out the other.
    if (isClaimed) return;
    const uint64_t opening = opening_;
    engine::Ref<UIWin> self(this);
    Rewarded::Show("WIN_REWARD_X3", [self, opening] {
        UIWin* screen = self.Get();
        // Claimed while the video played, or an answer for an earlier opening: nothing more.
        if (!screen || screen->isClaimed || screen->opening_ != opening) return;
        screen->isClaimed = true;
        MissionResult::PayWinClaim({screen->reward, screen->bonus}, true);
        if (engine::UIParticleImage* burst = screen->parCoin.Get()) burst->Play();
    });
}

void UIWin::ClickNext() {
    GameManager* gm = GameManager::Instance();
    // Refused while isCarBreak is set, and before leaving_ is touched, so a later press still
    // works.
    if (gm && gm->isCarBreak) return;
    if (leaving_) return;
    leaving_ = true;
    // The ad beside the screen must not stay over the next ride.
    MissionResult::HideMrec();
    // The panels go with the screen, so the next win opens them afresh.
    HidePanels();
    gameObject()->SetActive(false);
    MissionResult::LoadScene("BigCity");
}

void UIWin::MoveScene() {
    // Unlike ClickNext this way out does not look at isCarBreak, and LeaveMission picks the
    // destination instead of a fixed scene.
    if (leaving_) return;
    leaving_ = true;
    MissionResult::HideMrec();
    HidePanels();
    gameObject()->SetActive(false);
    LoadScene();
}

void UIWin::LoadScene() { MissionResult::LeaveMission(); }

void UIWin::HidePanels() {
    for (UIAnim* a : {win.Get(), intro.Get()}) {
        // Skipping hidden panels lets the exits call this first and OnDisable call it again when
        // the screen goes off.
        if (!a || a->status() == UIAnimStatus::IsHide) continue;
        a->Hide({}, true);
        // At once: the screen goes off with it.
        if (engine::CanvasGroup* cg = a->canvasGroup()) engine::Tweens::Complete(cg);
        else if (engine::RectTransform* rt = a->rectTransform()) engine::Tweens::Complete(engine::TweenTargetOf(rt));
    }
}

void UIWin::OnDisable() {
    // The tweens go first: a row still waiting would otherwise start after the counts below have
    // been zeroed.
    KillTweens();
    // Whatever switched the screen off, its panels go with it, so the next opening starts afresh.
    HidePanels();
    if (UIInstance* ui = UIInstance::Instance()) {
        ui->obtacle = 0.0f;
        ui->airTime = 0.0f;
    }
}

void UIWin::OnDestroy() { KillTweens(); }
