/*
 * Shows a reward card and closes it again through chained tweens on unscaled time. Init puts the
 * card in its hidden start state, fills in pictures and amount, then grows the card and turns it
 * to the front. Click runs the way out and switches the object off at the end, and OnDisable stops
 * the tweens on the card and the background.
 */
#include "screens/AnimCollect.h"

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Text.h"

using engine::GameObject;

void AnimCollect::Init(RewardType type, int amount) {
    GameObject* c = card.Get();
    if (c) {
        c->transform().SetLocalScale({0.0f, 0.0f, 0.0f});
        c->transform().SetLocalRotation(engine::Quat::Euler(0.0f, 180.0f, 0.0f));
    }
    if (GameObject* p = spawPar.Get()) p->SetActive(true);
    if (GameObject* back = backCard.Get()) back->SetActive(true);
    gameObject()->SetActive(true);
    if (engine::Text* t = txtPrice.Get()) t->SetText(std::to_string(amount));
    // Every type other than Coin gets the gem pictures, so callers should pass only these two.
    const bool isCoin = type == RewardType::Coin;
    if (engine::Image* img = imgCard.Get()) {
        img->SetSprite(isCoin ? coin : gem);
        img->SetNativeSize();
    }
    if (engine::Image* small = iconSmall.Get()) small->SetSprite(isCoin ? smallCoin : smallGem);
    if (engine::Image* b = bg.Get()) engine::DOFade(b, 0.7f, 0.3f)->SetUnscaled();
    // Without a card the pictures and amount are still set, but nothing is left to animate.
    if (!c) return;
    engine::Ref<AnimCollect> self(this);
    // OutBack carries the scale a little past 1 before it settles. The next step waits for this
    // one: the back goes off at 0.5 + 0.3 = 0.8 s, while the card's turn runs on to 1.5 s.
    engine::DOScale(c->transform(), 1.0f, 0.5f)->SetEase(engine::Ease::OutBack).SetUnscaled().OnComplete([self] {
        AnimCollect* a = self.Get();
        if (!a) return;
        if (GameObject* back = a->backCard.Get()) {
            engine::Ref<GameObject> backRef(back);
            engine::DOScaleX(back->transform(), 1.0f, 0.3f)->SetUnscaled().OnComplete([backRef] {
                if (GameObject* b = backRef.Get()) b->SetActive(false);
            });
        }
        if (GameObject* cardGo = a->card.Get())
            engine::DOLocalRotate(cardGo->transform(), {0.0f, 0.0f, 0.0f}, 1.0f)->SetUnscaled();
    });
}

void AnimCollect::Click() {
    if (engine::Image* b = bg.Get()) engine::DOFade(b, 0.0f, 0.3f)->SetUnscaled();
    if (GameObject* p = spawPar.Get()) p->SetActive(false);
    GameObject* c = card.Get();
    engine::Ref<AnimCollect> self(this);
    auto close = [self] {
        AnimCollect* a = self.Get();
        if (!a) return;
        GameObject* back = a->backCard.Get();
        if (!back) {
            a->gameObject()->SetActive(false);
            return;
        }
        // Scales the back to the width it already has, so nothing moves and the tween is a 0.3 s
        // pause. With the card's 0.3 s shrink, the popup goes off 0.6 s after the click.
        engine::DOScaleX(back->transform(), back->transform().localScale().x, 0.3f)->SetUnscaled().OnComplete([self] {
            if (AnimCollect* b = self.Get()) b->gameObject()->SetActive(false);
        });
    };
    // With no card to shrink, closing starts at once.
    if (!c) {
        close();
        return;
    }
    engine::DOScale(c->transform(), 0.0f, 0.3f)->SetUnscaled().OnComplete(close);
}

void AnimCollect::OnDisable() {
    if (GameObject* c = card.Get()) engine::Tweens::Kill(&c->transform());
    if (engine::Image* b = bg.Get()) engine::Tweens::Kill(b);
}
