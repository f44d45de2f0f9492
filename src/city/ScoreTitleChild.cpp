#include "city/ScoreTitleChild.h"

#include <cmath>
#include <cstdio>

#include "analytics/FirebaseLog.h"
#include "city/UIBonus.h"
#include "city/UIGamePlayManager.h"
#include "city/UIScoreTitle.h"
#include "data/Claim.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIParticleImage.h"
#include "screens/UIInstance.h"

namespace {

std::string Format(const char* fmt, double v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// Drift metres gathered toward the next bonus; a stored value that is no distance counts as none.
float Gathered() {
    const float d = PlayerPreb::DriftDis();
    if (std::isfinite(d) && d >= 0.0f) return d;
    engine::Debug::LogWarning("ScoreTitleChild: stored DriftDis " + std::to_string(d) + " is no distance; read as 0");
    // The repaired value is written back, so the warning comes once for a bad value and not on
    // every later read.
    PlayerPreb::SetDriftDis(0.0f);
    return 0.0f;
}

// One value feeds two saved totals, the daily goal and the daily achievement, each read and
// written back with v added.
void AddDaily(int goal, int achievement, float v) {
    PlayerPreb::SetDailyGoal(goal, PlayerPreb::GetDailyGoal(goal) + v);
    PlayerPreb::SetDailyAchievement(achievement, PlayerPreb::GetDailyAchievement(achievement) + v);
}

}  // namespace

std::string ScoreTitleChild::TitleText(ScoreTitleType kind, float v, float driftGathered) {
    switch (kind) {
        case ScoreTitleType::AirTime: return Format("AIR TIME: %.2f s", v);
        case ScoreTitleType::NitroTime: return Format("NITRO POWER: %.2f N", v);
        case ScoreTitleType::DestroyObstacle: return Format("DESTROY OBSTACLE<b><size=32> X%.0f</size></b>", v);
        // The drift line counts stored metres plus the current drift: 12 gathered and 3.5 now show
        // 15.5/50M.
        case ScoreTitleType::Drift: return Format("DRIFTY: <color=#FFE600>%.1f/50M</color>", driftGathered + v);
    }
    return "";
}

void ScoreTitleChild::Init(ScoreTitleType kind, float v) {
    // A NaN or infinity would stick in the running sum and reach the saved totals, so such a value
    // is dropped before anything changes.
    if (!std::isfinite(v)) return;
    scoreTitle = kind;
    UIInstance* ui = UIInstance::Instance();
    switch (kind) {
        case ScoreTitleType::AirTime:
            value += v;
            if (ui) ui->airTime += v;
            break;
        case ScoreTitleType::NitroTime: value += v; break;
        case ScoreTitleType::DestroyObstacle:
            value += v;
            if (ui) ui->obtacle += v;
            // One second of game time after the last hit the title is done.
            StopRoutine(offObstacle);
            timerOwed_ = true;
            // Behind a hidden HUD the second starts once it is back.
            if (gameObject()->activeInHierarchy()) offObstacle = StartRoutine(OffScoreObstacle());
            break;
        case ScoreTitleType::Drift:
            // Drift replaces the value where the other kinds add to it, so v must be the whole
            // distance so far. The reward text drops the fraction as the payout does: 7.9 metres
            // show +7.
            value = v;
            if (auto* r = txtReward.Get()) r->SetText("+" + std::to_string(static_cast<int>(value)));
            break;
    }
    if (auto* t = txtTitle.Get()) t->SetText(TitleText(kind, value, kind == ScoreTitleType::Drift ? Gathered() : 0.0f));
}

void ScoreTitleChild::Show() {
    // A fade-out still running from the last Done would switch the title off under the new one.
    engine::Tweens::KillById(this);
    fadingOut_ = false;
    UIScoreTitle* h = hub.Get();
    // A title that still holds a slot keeps it and only slides in again. Otherwise it takes the
    // first unused one, and with no hub or no free slot it returns without being switched on.
    if (index < 0) {
        if (!h) return;
        int free = -1;
        for (int i = 0; i < UIScoreTitle::kSlots; ++i)
            if (ScoreChildPos* slot = h->scoreChildPos[static_cast<size_t>(i)].Get(); slot && !slot->isUse) {
                free = i;
                break;
            }
        if (free < 0) return;
        ScoreChildPos* slot = h->scoreChildPos[static_cast<size_t>(free)].Get();
        slot->isUse = true;
        index = free;
        transform().SetParent(&slot->transform(), false);
    }
    engine::RectTransform* rt = rectTransform.Get();
    if (rt) rt->anchoredPosition = {kSlideFrom, 0.0f};
    gameObject()->SetActive(true);
    // Unscaled tweens also run while the game's time scale is 0.
    if (auto* g = canvasGroup.Get()) engine::DOFade(g, 1.0f, kFadeSeconds)->SetUnscaled().SetId(this);
    if (rt) engine::DOAnchorPosX(rt, 0.0f, kFadeSeconds)->SetUnscaled().SetId(this);
}

void ScoreTitleChild::Done() {
    if (scoreTitle == ScoreTitleType::AirTime)
        AddDaily(static_cast<int>(GoalType::AirTime), static_cast<int>(AchievementType::AirTime), value);
    if (scoreTitle == ScoreTitleType::Drift) {
        UIScoreTitle* h = hub.Get();
        if (value > 3.0f)
            if (auto* sparkle = h ? h->parCoin.Get() : nullptr) sparkle->Play();
        const int coins = static_cast<int>(value);
        // The drift's coins and the distance gathered towards the bonus are saved together.
        Claim::Commit([&] {
            if (UserDataManager::HasInstance()) UserDataManager::Instance()->SetUserCoin(coins);
            float gathered = Gathered() + value;
            if (gathered >= kBonusDistance) {
                // The metres are spent only on a bonus that opened; one refused (another popup
                // coming in) is offered again at the next drift.
                UIGamePlayManager* hud = UIGamePlayManager::Instance();
                if (UIBonus* bonus = hud ? hud->uiBonus.Get() : nullptr; bonus && bonus->Init()) gathered = 0.0f;
            }
            PlayerPreb::SetDriftDis(gathered);
        });
        FirebaseLog::LogEarnVirtualCurrency(coins, "drift");
    }
    FreeSlot();
    engine::Tweens::KillById(this);
    fadingOut_ = true;
    engine::Ref<ScoreTitleChild> self(this);
    if (auto* g = canvasGroup.Get())
        engine::DOFade(g, 0.0f, kFadeSeconds)->SetUnscaled().SetId(this).OnComplete([self] {
            if (ScoreTitleChild* me = self.Get()) {
                me->fadingOut_ = false;
                me->gameObject()->SetActive(false);
            }
        });
    else
        gameObject()->SetActive(false);
    if (auto* rt = rectTransform.Get()) engine::DOAnchorPosX(rt, kSlideFrom, kFadeSeconds)->SetUnscaled().SetId(this);
    value = 0.0f;
}

void ScoreTitleChild::FreeSlot() {
    // Makes a second call harmless: a title without a slot cannot release one that another title
    // has since taken.
    if (index < 0) return;
    if (UIScoreTitle* h = hub.Get())
        if (ScoreChildPos* slot = h->scoreChildPos[static_cast<size_t>(index)].Get()) slot->isUse = false;
    index = -1;
}

engine::Routine ScoreTitleChild::OffScoreObstacle() {
    co_await engine::WaitSeconds{1.0f};
    offObstacle.Clear();
    // Settled before Done, or the next OnEnable would start another timer and end the title a
    // second time.
    timerOwed_ = false;
    Done();
}

void ScoreTitleChild::OnEnable() {
    // Hidden with the HUD between two hits: the title still ends a second after it is back.
    if (timerOwed_ && !offObstacle.IsRunning()) offObstacle = StartRoutine(OffScoreObstacle());
}

void ScoreTitleChild::OnDisable() {
    engine::Tweens::KillById(this);
    // timerOwed_ stays set here, which is how OnEnable knows to start the full second again.
    StopRoutine(offObstacle);
    // A fade-out cut short by the HUD going away would leave the title on for good.
    if (fadingOut_) {
        fadingOut_ = false;
        if (auto* g = canvasGroup.Get()) g->SetAlpha(0.0f);
        gameObject()->SetActive(false);
    }
}
