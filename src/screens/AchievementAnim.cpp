/*
 * Plays the banner as a group of tweens on unscaled time, so a stopped game clock does not hold
 * it. Init ends what is left of an earlier run, resets every piece, switches the object on and
 * starts the tweens; the right bar's chain, or a timer if that bar is missing, switches it off
 * again. ClickClaim ends it early.
 */
#include "screens/AchievementAnim.h"

#include "city/UIGamePlayManager.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/UIInstance.h"
#include "screens/UIPause.h"

namespace {
engine::Image* ImageOf(engine::RectTransform* rt) { return rt ? rt->GetComponent<engine::Image>() : nullptr; }

void Place(engine::RectTransform* rt, engine::Vector2 at) {
    if (rt) rt->anchoredPosition = at;
}
}  // namespace

// Tweens are found by their target, so a bar needs two calls: one for its movement and one for the
// fade on its image. The timer bound to the component is not covered here; ClickClaim and
// OnDestroy end it with Tweens::Kill(this).
void AchievementAnim::KillTweens() {
    for (engine::RectTransform* rt : {leftBA.Get(), leftA.Get(), rightBA.Get(), rightA.Get()}) {
        if (!rt) continue;
        engine::Tweens::Kill(engine::TweenTargetOf(rt));
        if (engine::Image* img = ImageOf(rt)) engine::Tweens::Kill(img);
    }
    for (engine::Image* icon : {car.Get(), coin.Get(), gem.Get()})
        if (icon) engine::Tweens::Kill(icon);
}

void AchievementAnim::Init(const AchievementData& data) {
    // A banner still running from the last target must not switch this one off or fight its bars.
    KillTweens();
    engine::RectTransform *lb = leftBA.Get(), *la = leftA.Get(), *rb = rightBA.Get(), *ra = rightA.Get();
    for (engine::RectTransform* bar : {lb, rb})
        if (engine::Image* img = ImageOf(bar)) img->color = engine::Color::white();
    for (engine::Image* icon : {car.Get(), coin.Get(), gem.Get()})
        if (icon) icon->color = {1.0f, 1.0f, 1.0f, 0.0f};
    // A killed tween leaves its piece wherever it was, so the start positions are set afresh. From
    // here the bars travel 250 units outwards, 130 to 380, while the arrows swing only 5, 190 to
    // 195.
    Place(lb, {-130.0f, 1.0f});
    Place(la, {-190.0f, 1.0f});
    Place(rb, {130.0f, 1.0f});
    Place(ra, {190.0f, 1.0f});
    gameObject()->SetActive(true);

    engine::Image* icon = nullptr;
    switch (data.rewardType) {
        case RewardType::Coin: icon = coin.Get(); break;
        case RewardType::Gem: icon = gem.Get(); break;
        case RewardType::Car:
            icon = car.Get();
            if (icon && AchievementLooks::avatarOf) icon->SetSprite(AchievementLooks::avatarOf(data));
            break;
        default: break;
    }
    // Stays null for a reward type without a case or an icon that is not set; the banner then
    // plays without a picture.
    if (icon) engine::DOFade(icon, 1.0f, 0.8f)->SetUnscaled();

    if (lb) {
        engine::Ref<engine::RectTransform> ref(lb);
        engine::DOAnchorPosX(lb, -380.0f, 0.8f)->SetUnscaled().OnComplete([ref] {
            if (engine::Image* img = ImageOf(ref.Get())) engine::DOFade(img, 0.0f, 0.2f)->SetUnscaled();
        });
    }
    // The callbacks hold a Ref, not a bare pointer, because the banner may be destroyed before
    // they run.
    engine::Ref<AchievementAnim> self(this);
    auto switchOff = [self] {
        if (AchievementAnim* a = self.Get()) a->gameObject()->SetActive(false);
    };
    if (rb) {
        engine::Ref<engine::RectTransform> ref(rb);
        engine::DOAnchorPosX(rb, 380.0f, 0.8f)->SetUnscaled().OnComplete([ref, switchOff] {
            engine::RectTransform* bar = ref.Get();
            if (!bar) return;
            if (engine::Image* img = ImageOf(bar)) engine::DOFade(img, 0.0f, 0.2f)->SetUnscaled();
            // Serves as the wait before the banner goes: the slide took 0.8 s, so 5.8 - 0.8 = 5.0
            // s remain. A bar already at scale 1 does not change to the eye.
            engine::DOScale(bar->gameObject()->transform(), 1.0f, kShownSeconds - 0.8f)->SetUnscaled().OnComplete(switchOff);
        });
    } else {
        // Without a right bar there is no chain to end the banner, so a timer does it. Its target
        // is the component, which lets Tweens::Kill(this) stop it.
        engine::Tweens::DelayedCall(kShownSeconds, switchOff)->SetTarget(this).SetUnscaled();
    }
    if (la) engine::DOAnchorPosX(la, -195.0f, 0.3f)->SetLoops(-1, engine::LoopType::Yoyo).SetUnscaled();
    if (ra) engine::DOAnchorPosX(ra, 195.0f, 0.3f)->SetLoops(-1, engine::LoopType::Yoyo).SetUnscaled();
}

void AchievementAnim::ClickClaim() {
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) hud->OffGameUI();
    if (UIInstance* ui = UIInstance::Instance())
        if (UIPause* pause = ui->uIPause.Get()) pause->Init();
    KillTweens();
    engine::Tweens::Kill(this);
    gameObject()->SetActive(false);
}

void AchievementAnim::OnDestroy() {
    KillTweens();
    engine::Tweens::Kill(this);
}
