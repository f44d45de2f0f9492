/*
 * Counts offences into wanted stars, draws them and sends police cars after the player.
 * CaculateStar adds an offence, fills the current star and, when it is full, saves the next level;
 * PoliceCarOn then turns the level into banners, colours and chasing cars. EndWanted undoes all of
 * it. The level is stored in PlayerPreb and the offences towards the next star in UIInstance, so
 * this component only displays and changes them.
 */
#include "city/WantedStars.h"

#include <algorithm>
#include <string>

#include "city/GameManager.h"
#include "city/PoliceCarAI.h"
#include "city/UIGamePlayManager.h"
#include "data/PlayerPreb.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/RectTransform.h"
#include "screens/UICrash.h"
#include "screens/UIInstance.h"
#include "screens/UISuggestCursor.h"

namespace {
UIInstance* Ui() { return UIInstance::Instance(); }
// Handed out by reference, so that adding an offence or resetting the count writes straight into
// UIInstance.
float& Count() {
    static float none = 0.0f;
    UIInstance* ui = Ui();
    return ui ? ui->countForWantedStar : none;
}
}  // namespace

// While isWanted is set, the drawing, counting and chase methods here return early. Without a
// UIInstance the system counts as on.
bool WantedStars::SystemOff() {
    UIInstance* ui = Ui();
    return ui && ui->isWanted;
}

int WantedStars::Level() {
    const int stored = PlayerPreb::WantedStars();
    const int level = std::clamp(stored, 0, kMaxStars);
    if (level != stored) {
        engine::Debug::LogWarning("WantedStars: stored level " + std::to_string(stored) + " read as " +
                                  std::to_string(level));
        // The corrected level is written back, so one bad value warns once and not on each read. A
        // stored -1, for example, becomes 0.
        PlayerPreb::SetWantedStars(level);
    }
    return level;
}

void WantedStars::FillStar(int index, float fill) {
    // Lets callers pass a level as an index without a check of their own.
    if (index < 0 || index >= kMaxStars) return;
    if (engine::Image* s = stars[static_cast<size_t>(index)].Get()) s->SetFillAmount(fill);
}

void WantedStars::Init() {
    if (SystemOff()) return;
    gameObject()->SetActive(true);
    for (int i = 0; i < kMaxStars; ++i) FillStar(i, 0.0f);
    const int level = Level();
    for (int i = 0; i < level; ++i) {
        if (level > 4)
            if (engine::Image* s = stars[static_cast<size_t>(i)].Get()) s->SetSprite(redStar);
        FillStar(i, 1.0f);
    }
    // Stars are indexed from 0, so the level is also the index of the star in progress: at level
    // 2, stars 0 and 1 are full and star 2 shows the offences so far.
    if (level <= 4) FillStar(level, Count() / kOffencesPerStar);
    if (GameManager* gm = GameManager::Instance()) gm->StartCountWanted();
}

engine::Routine WantedStars::PoliceCarOnDelay() {
    co_await engine::WaitSeconds{kStartDelay};
    // Offences are ignored until this is set. The PoliceCarOn that follows takes up the chase for
    // stars already held when the delay ends.
    startCheckWanted = true;
    PoliceCarOn();
}

void WantedStars::CaculateStar() {
    UIInstance* ui = Ui();
    // Offences count in free ride only, after the start delay, and no longer once the top level
    // has been reached.
    if (SystemOff() || (ui && ui->currentMission != MissionType::None) || !startCheckWanted || isMax) return;
    float& count = Count();
    count += 1.0f;
    int level = Level();
    if (level > 4) PlayerPreb::SetWantedStars(kMaxStars);
    if (level <= 4) {
        FillStar(level, count / kOffencesPerStar);
        if (count >= kOffencesPerStar) {
            if (engine::Image* s = stars[static_cast<size_t>(level)].Get())
                engine::DOPunchScale(s->transform(), {0.2f, 0.2f, 0.2f}, 0.4f, 1, 1.0f)->SetLoops(2, engine::LoopType::Yoyo);
            // Reset before PoliceCarOn runs: its first-star banner needs a count of 0 at level 1,
            // which holds right after that star is earned and not for the next offences.
            count = 0.0f;
            PlayerPreb::SetWantedStars(std::min(level + 1, kMaxStars));
        }
    }
    PoliceCarOn();
    // PoliceCarOn has set isMax by now, so later offences stop at the first test and the reward
    // isn't started again until PoliceCarOff clears it.
    if (Level() > 4)
        if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) hud->SpawnParCoin(ParCoinType::Wanted);
}

void WantedStars::Banner(engine::Image* banner, float holdBeforeFade) {
    if (!banner) return;
    banner->gameObject()->SetActive(true);
    banner->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    // An earlier showing ended with the alpha at 0, so the colour has to be made opaque again.
    banner->color = engine::Color{1, 1, 1, 1};
    engine::Ref<engine::Image> ref(banner);
    // The callbacks capture copies of the Refs and not this, so they don't depend on the component
    // still being there when the tweens end.
    engine::Ref<UISuggestCursor> hand = uISuggestCursor;
    engine::DOScale(banner->transform(), 1.0f, 0.8f)->SetEase(engine::Ease::OutBack).OnComplete([ref, hand, holdBeforeFade] {
        engine::Image* b = ref.Get();
        if (!b) return;
        engine::DOFade(b, 0.0f, 1.5f)->SetEase(engine::Ease::Linear).SetDelay(holdBeforeFade).OnComplete([ref, hand] {
            if (engine::Image* img = ref.Get()) img->gameObject()->SetActive(false);
            if (UISuggestCursor* h = hand.Get()) h->Init();
        });
    });
}

void WantedStars::PoliceCarOn() {
    const int level = Level();
    if (SystemOff() || level <= 0) return;
    GameManager* gm = GameManager::Instance();
    if (gm) gm->isPoliceStarChase = true;
    if (Count() == 0.0f && level == 1) Banner(wantedRect.Get(), 0.0f);
    // At the top level the second banner holds 1.5 seconds before fading, and all stars turn red.
    if (level > 4) {
        isMax = true;
        Banner(wantedLv5Rect.Get(), 1.5f);
        for (auto& s : stars)
            if (engine::Image* img = s.Get()) img->SetSprite(redStar);
        if (engine::GameObject* w = warning.Get()) w->SetActive(true);
    }
    ActiveNumberOfPoliceCar();
}

void WantedStars::ActiveNumberOfPoliceCar() {
    // Runs again with each counted offence, so a car that has joined the traffic list since the
    // last one is sent too; cars already chasing are skipped.
    for (PoliceCarAI* car : PoliceCarAI::TrafficPoliceCars())
        if (!car->policeOn) car->ActivePoliceCar();
}

void WantedStars::PoliceCarOff() {
    if (SystemOff()) return;
    // Sending a car back takes it out of the traffic list: walk a copy.
    const std::vector<engine::Ref<PoliceCarAI>> chasing = [] {
        std::vector<engine::Ref<PoliceCarAI>> out;
        for (PoliceCarAI* car : PoliceCarAI::TrafficPoliceCars())
            if (car->policeOn) out.emplace_back(car);
        return out;
    }();
    // Each car is tested again, since it may have gone or left the chase after the copy was made.
    for (const auto& ref : chasing)
        if (PoliceCarAI* car = ref.Get(); car && car->policeOn) car->DeactivePoliceCar();
    isMax = false;
}

void WantedStars::EndWanted() {
    if (SystemOff()) return;
    if (GameManager* gm = GameManager::Instance()) gm->isPoliceStarChase = false;
    // The level and the count are zeroed before Init, which draws from both; the other way round
    // it would show the old stars.
    PlayerPreb::SetWantedStars(0);
    Count() = 0.0f;
    Init();
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance())
        if (UICrash* crash = hud->uICrash.Get()) crash->FixCar();
    if (engine::GameObject* w = warning.Get()) w->SetActive(false);
    for (auto& s : stars)
        if (engine::Image* img = s.Get()) img->SetSprite(whiteStar);
    PoliceCarOff();
    if (UISuggestCursor* h = uISuggestCursor.Get()) h->Hide();
}

void WantedStars::OnDestroy() {
    if (SystemOff()) return;
    startCheckWanted = false;
    if (engine::Image* b = wantedRect.Get()) {
        // The banner's scale tween runs on the transform and its fade on the image, so both
        // targets have to be killed.
        engine::Tweens::Kill(&b->transform());
        engine::Tweens::Kill(b);
    }
    if (engine::Image* b = wantedLv5Rect.Get()) {
        engine::Tweens::Kill(&b->transform());
        engine::Tweens::Kill(b);
    }
}
