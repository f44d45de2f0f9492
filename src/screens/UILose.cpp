/*
 * Opens the fail screen, shows its coins and leaves it by restart, next or claim. Init stops the
 * ride, then reveals the body, the restart button and the claim button one after another through
 * tween callbacks; the tweens share the screen's address as their id. The reward and bonus held at
 * that point are what ClickClaim pays later. The three exits share leaving_, so only the first
 * accepted press acts until Init opens the screen again.
 */
#include "screens/UILose.h"

#include <string>

#include "base/GameStateManager.h"
#include "base/UIAnim.h"
#include "bike/BikeHP.h"
#include "bike/TorquixBikeControllerPro.h"
#include "city/GameManager.h"
#include "city/UIGamePlayManager.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/MissionResult.h"
#include "screens/UIInstance.h"
#include "screens/UIWin.h"
#include "screens/UIWinTalk.h"

namespace {

MissionType Mission() {
    UIInstance* ui = UIInstance::Instance();
    return ui ? ui->currentMission : MissionType::None;
}

void SetOn(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}

// A failure reported after a win, plain or dialogue, is too late.
bool AWinIsOn() {
    UIInstance* ui = UIInstance::Instance();
    if (!ui) return false;
    if (UIWin* w = ui->uiWin2.Get(); w && w->CheckOn()) return true;
    if (UIWinTalk* t = ui->uiWinTalk.Get(); t && t->CheckOn()) return true;
    return false;
}

}  // namespace

void UILose::Init(LoseReason reason) {
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    // A screen that is already open is left alone, so a second failure report is neither counted
    // nor logged.
    if (!hud || gameObject()->activeSelf() || AWinIsOn()) return;
    leaving_ = false;
    engine::Tweens::KillById(static_cast<const void*>(this));
    UIInstance* ui = UIInstance::Instance();
    const MissionType type = Mission();

    GameStateManager::Complete();
    MissionResult::ClearForResult();
    SetOn(claim, false);
    engine::RectTransform* restart = btnRestart.Get();
    if (restart) restart->gameObject()->SetActive(false);
    if (engine::CanvasGroup* body = middle.Get()) body->SetAlpha(0.0f);
    if (GameManager* gm = GameManager::Instance()) SetOn(gm->trafficComponent, false);
    if (ui) ui->stopBreakCar = true;
    MissionResult::ShowMrec("UIFail");

    MissionResult::StopRideForFail(type);
    if (MissionResult::HasTable(type)) reward = MissionResult::kFailReward;

    if (UIAnim* anim = GetComponent<UIAnim>()) anim->Show();
    else gameObject()->SetActive(true);
    MissionResult::CountOpening(type);

    engine::Ref<UILose> self(this);
    const void* id = static_cast<const void*>(this);
    // Runs when the body has faded in, or at once when there is no body, so the buttons appear in
    // both cases.
    auto shown = [self] {
        UILose* s = self.Get();
        if (!s) return;
        engine::RectTransform* r = s->btnRestart.Get();
        if (r) r->gameObject()->SetActive(true);
        engine::Transform& scaled = r ? r->transform() : s->transform();
        // On a target already at scale 1 this tween changes nothing visible and serves as a delay
        // of kClaimDelay before the claim button appears.
        engine::DOScale(scaled, 1.0f, kClaimDelay)->SetId(static_cast<const void*>(s)).OnComplete([self] {
            if (UILose* s2 = self.Get()) SetOn(s2->claim, true);
        });
    };
    if (engine::CanvasGroup* body = middle.Get()) engine::DOFade(body, 1.0f, kBodyFade)->SetId(id).OnComplete(shown);
    else shown();

    MissionResult::LogFail(type, MissionResult::Level(type), reason);
    bonus = MissionResult::Bonus(reward);
    // Built from the same reward and bonus as in ClickClaim, so the text shows the amount that is
    // paid there.
    if (engine::Text* t = txtTotalReward.Get()) t->SetText(std::to_string(MissionResult::Reward{reward, bonus}.Total()));
}

void UILose::Close() {
    if (UIAnim* anim = GetComponent<UIAnim>()) anim->Hide();
    else gameObject()->SetActive(false);
}

void UILose::ClickRestart() {
    if (leaving_) return;
    leaving_ = true;
    MissionResult::HideMrec();
    if (Mission() == MissionType::RopeBank)
        if (GameManager* gm = GameManager::Instance())
            if (auto* bike = gm->player.Get())
                if (auto* hp = bike->GetComponent<BikeHP>()) hp->hp = 100;
    // The screen lives on the UI root: it must not stay over the level it restarts.
    Close();
    MissionResult::LoadScene("BigCity");
}

void UILose::ClickNext() {
    GameManager* gm = GameManager::Instance();
    // Tested before leaving_ is set, so a press refused here does not lock the other buttons.
    if (gm && gm->isCarBreak) return;
    if (leaving_) return;
    leaving_ = true;
    MissionResult::HideMrec();
    MissionResult::RaiseLevel(Mission());
    Close();
    MissionResult::LoadScene("BigCity");
}

void UILose::ClickClaim() {
    if (leaving_) return;
    leaving_ = true;
    MissionResult::HideMrec();
    // leaving_ is already set here, so a double press cannot pay twice.
    MissionResult::PayCoins(MissionResult::Reward{reward, bonus}.Total(), "fail_coins");
    Close();
    MissionResult::LeaveMission();
}

// The pending callbacks switch buttons on; killing the tweens by id keeps them from doing so after
// the screen is hidden.
void UILose::OnDisable() { engine::Tweens::KillById(static_cast<const void*>(this)); }
