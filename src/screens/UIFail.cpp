/*
 * Opens the fail panel after a lost ride and runs its three ways out. Init stops the ride, shows
 * the panel and starts a timer for the claim button; InitDes then fills three rows two seconds
 * apart. The delays are tweens tagged with this object's address, so KillTweens can cancel them
 * together. Rows 1 and 2 read their figures from the shared UIInstance, which OnDisable sets back
 * to zero. The leaving_ flag lets the first accepted button press act and ignores later ones until
 * Init runs again.
 */
#include "screens/UIFail.h"

#include <string>

#include "base/GameStateManager.h"
#include "base/UIAnim.h"
#include "city/GameManager.h"
#include "city/UIGamePlayManager.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/ChildWin.h"
#include "screens/MissionResult.h"
#include "screens/UIInstance.h"
#include "screens/UIWin.h"

namespace {

MissionType Mission() {
    UIInstance* ui = UIInstance::Instance();
    return ui ? ui->currentMission : MissionType::None;
}

void SetOn(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}

}  // namespace

void UIFail::KillTweens() { engine::Tweens::KillById(static_cast<const void*>(this)); }

void UIFail::Init(LoseReason reason) {
    UIInstance* ui = UIInstance::Instance();
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    // An open panel refuses a second call, so leaving_ is not reset and the opening is not counted
    // twice.
    if (!hud || gameObject()->activeSelf()) return;
    if (UIWin* w = ui ? ui->uiWin2.Get() : nullptr; w && w->CheckOn()) return;
    leaving_ = false;
    KillTweens();
    const MissionType type = Mission();

    GameStateManager::Complete();
    MissionResult::ClearForResult();
    SetOn(claim, false);
    engine::RectTransform* restart = btnRestart.Get();
    if (restart) restart->gameObject()->SetActive(false);
    if (GameManager* gm = GameManager::Instance()) SetOn(gm->trafficComponent, false);
    if (ui) ui->stopBreakCar = true;
    MissionResult::ShowMrec("UIFail");

    MissionResult::StopRideForFail(type);
    if (MissionResult::HasTable(type)) {
        reward = MissionResult::kFailReward;
        if (engine::Text* m = txtMode.Get()) m->SetText(MissionResult::FailMode(type));
    }

    // The callbacks hold a Ref and look the screen up again when they run, because it may be gone
    // by then.
    engine::Ref<UIFail> self(this);
    auto shown = [self] {
        if (UIFail* s = self.Get()) s->InitDes();
    };
    // Without a UIAnim the panel is switched on by hand and the callback is called directly, so
    // the rows start either way.
    if (UIAnim* anim = GetComponent<UIAnim>()) anim->Show({}, shown);
    else {
        gameObject()->SetActive(true);
        shown();
    }
    MissionResult::CountOpening(type);

    if (restart) {
        restart->gameObject()->SetActive(true);
        // The tween serves as a 3-second timer: its end is what brings the claim button in, well
        // after Restart.
        engine::DOScale(restart->transform(), 1.0f, kClaimDelay)->SetId(static_cast<const void*>(this)).OnComplete([self] {
            if (UIFail* s = self.Get()) SetOn(s->claim, true);
        });
    }
    MissionResult::LogFail(type, MissionResult::Level(type), reason);

    // The bonus is kept in a field, so ClickClaim pays from the same two numbers that this total
    // is built from.
    bonus = MissionResult::Bonus(reward);
    if (engine::Text* t = txtTotalReward.Get()) t->SetText(std::to_string(MissionResult::Reward{reward, bonus}.Total()));
}

void UIFail::InitDes() {
    UIInstance* ui = UIInstance::Instance();
    if (!ui) return;
    if (ChildWin* r = childWins[0].Get()) r->Init(ui->coutTime, false);
    engine::Ref<UIFail> self(this);
    const void* id = static_cast<const void*>(this);
    auto later = [self](size_t row) {
        return [self, row] {
            UIFail* s = self.Get();
            UIInstance* root = UIInstance::Instance();
            if (!s || !root) return;
            if (ChildWin* r = s->childWins[row].Get()) r->Init(row == 1 ? root->obtacle : root->airTime, false);
        };
    };
    // Row 0 has started at once; row 1 follows after 2 seconds and row 2 after 4. The figures are
    // read when the timer ends, not here.
    engine::DOScale(transform(), 1.0f, 2.0f)->SetId(id).OnComplete(later(1));
    engine::DOScale(transform(), 1.0f, 4.0f)->SetId(id).OnComplete(later(2));
}

void UIFail::Close() {
    if (UIAnim* anim = GetComponent<UIAnim>()) anim->Hide();
    else gameObject()->SetActive(false);
}

void UIFail::ClickRestart() {
    if (leaving_) return;
    leaving_ = true;
    MissionResult::HideMrec();
    // The screen lives on the UI root: it must not stay over the level it restarts.
    Close();
    MissionResult::LoadScene("BigCity");
}

void UIFail::ClickNext() {
    GameManager* gm = GameManager::Instance();
    // This test comes before the flag is set, so a refused press does not use up the one way out.
    if (gm && gm->isCarBreak) return;
    if (leaving_) return;
    leaving_ = true;
    // The ad beside the screen must not stay over the next ride.
    MissionResult::HideMrec();
    // The level is raised before the load is asked for; ClickRestart loads the same scene without
    // this step.
    MissionResult::RaiseLevel(Mission());
    Close();
    MissionResult::LoadScene("BigCity");
    engine::Time::SetTimeScale(1.0f);
}

void UIFail::ClickClaim() {
    if (leaving_) return;
    leaving_ = true;
    MissionResult::HideMrec();
    MissionResult::PayCoins(MissionResult::Reward{reward, bonus}.Total(), "fail_coins");
    Close();
    MissionResult::LeaveMission();
}

void UIFail::OnDisable() {
    // Pending rows and the claim timer must not fire on a hidden screen.
    KillTweens();
    if (UIInstance* ui = UIInstance::Instance()) {
        ui->obtacle = 0.0f;
        ui->airTime = 0.0f;
    }
}

void UIFail::OnDestroy() { KillTweens(); }
