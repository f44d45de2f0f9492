/*
 * Runs the longer win sequence in three phases: a sponsor's talk, a chest that fills over several
 * wins, and the coin reward. UIWinTalk stops the ride, logs the win and chains its tweens up to
 * the chest's Init; the chest announces its end through onPhaseEnd, and UIWinPhaseTwo pays the
 * coins and leaves the scene. Each phase tags its tweens with its own address, so stopping one
 * leaves the others running. Callbacks also carry the opening number they were made under and drop
 * out when it has moved on, which covers video answers and tweens that outlive a showing.
 */
#include "screens/UIWinTalk.h"

#include <cmath>
#include <string>

#include "ads/AdsManager.h"
#include "base/GameStateManager.h"
#include "base/UIAnim.h"
#include "bike/CarComponent.h"
#include "city/GameManager.h"
#include "city/UIGamePlayManager.h"
#include "data/Claim.h"
#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/city/CarController.h"
#include "platform/city/VehicleSceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/math/Random.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIParticleImage.h"
#include "screens/ChildOption.h"
#include "screens/Counters.h"
#include "screens/MissionResult.h"
#include "screens/UIInstance.h"

namespace {

MissionType Mission() {
    UIInstance* ui = UIInstance::Instance();
    return ui ? ui->currentMission : MissionType::None;
}

void SetOn(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}

template <class T> void SetOn(const engine::Ref<T>& c, bool on) {
    if (T* o = c.Get()) o->gameObject()->SetActive(on);
}

engine::UIParticleImage* ParticlesOn(const engine::Ref<engine::RectTransform>& rt) {
    // Null both for a missing transform and for one without particles, so callers need a single
    // check.
    engine::RectTransform* r = rt.Get();
    return r ? r->gameObject()->GetComponent<engine::UIParticleImage>() : nullptr;
}

void Kill(const void* id) { engine::Tweens::KillById(id); }

}  // namespace

// ---- talk -----------------------------------------------------------------------------------

bool UIWinTalk::CheckOn() const { return gameObject()->activeSelf(); }

void UIWinTalk::Init() {
    // One sequence at a time: a second finish would log the win twice.
    if (CheckOn()) return;
    // Callbacks made from here on remember this number. OnDisable raises it again, so a closed
    // showing has no valid callbacks left.
    ++opening_;
    Kill(this);
    const MissionType type = Mission();
    UIInstance* ui = UIInstance::Instance();

    GameStateManager::Complete();
    MissionResult::ClearForResult();
    if (ui) ui->stopBreakCar = true;
    // Only the talk phase may show at the start; an earlier sequence can have ended with the chest
    // or the coins switched on.
    SetOn(uIWinPhaseOne, false);
    SetOn(uIWinPhaseTwo, false);
    SetOn(uIWinPhaseZero, true);

    if (auto* scene = engine::VehicleSceneManager::Instance())
        if (engine::CarController* car = scene->activePlayerVehicle.Get()) {
            // Control is taken away as well as the speed, so the player cannot drive off under the
            // win screen.
            car->canControl = false;
            car->Stop();
        }
    if (CarComponent* car = CarComponent::ActivePlayer()) car->PlayCamWin();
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

    if (engine::RectTransform* t = title.Get()) {
        t->anchoredPosition = kTitleStart;
        t->transform().SetLocalScale(engine::Vector3(1.0f));  // the last win left it shrunk
    }
    if (engine::RectTransform* t = talk.Get()) t->anchoredPosition = kTalkStart;
    if (engine::Image* f = fill.Get()) f->SetFillAmount(0.0f);
    if (engine::RectTransform* v = vfx.Get()) v->anchoredPosition = {0.0f, 0.0f};
    // Switched off without its animator (a scene change), the animator still thinks it shows.
    if (UIAnim* anim = GetComponent<UIAnim>(); anim && anim->status() == UIAnimStatus::IsHide) anim->Show();
    else gameObject()->SetActive(true);

    // The level of this win, not yet raised: the coin phase raises it.
    MissionResult::LogWin(type, MissionResult::Level(type));

    engine::Ref<UIWinTalk> self(this);
    const uint64_t opening = opening_;
    if (engine::RectTransform* v = vfx.Get()) {
        // The particles ride along with the sliding transform and are stopped when it arrives.
        if (auto* ps = ParticlesOn(vfx)) ps->Play();
        engine::DOAnchorPosX(v, kVfxEndX, kVfxSlide)->SetId(static_cast<const void*>(this)).OnComplete([self] {
            if (UIWinTalk* s = self.Get())
                if (auto* ps = ParticlesOn(s->vfx)) ps->Stop();
        });
    }
    auto titleUp = [self, opening] {
        UIWinTalk* s = self.Get();
        // The title moves only in the showing that started the fill; a stale call would set off a
        // second talk.
        if (!s || s->opening_ != opening) return;
        if (engine::UIParticleImage* fw = s->firework.Get()) fw->Play();
        engine::RectTransform* t = s->title.Get();
        // Without a title there is no tween to wait for, so the talk follows directly and the
        // sequence does not stall.
        if (!t) {
            s->ShowMess();
            return;
        }
        const void* id = static_cast<const void*>(s);
        engine::DOAnchorPosY(t, kTitleEndY, kTitleMove)->SetId(id);
        // Move and scale run together for the same time, so only one of them carries the chain on.
        // A completion on both would call ShowMess twice.
        engine::DOScale(t->transform(), kTitleScale, kTitleMove)->SetId(id).OnComplete([self, opening] {
            if (UIWinTalk* s2 = self.Get(); s2 && s2->opening_ == opening) s2->ShowMess();
        });
    };
    if (engine::Image* f = fill.Get())
        engine::DOFillAmount(f, 1.0f, kFillTime)->SetId(static_cast<const void*>(this)).OnComplete(titleUp);
    else
        engine::Tweens::DelayedCall(kFillTime, titleUp)->SetId(static_cast<const void*>(this));
}

void UIWinTalk::ShowMess() {
    // The index is used unchecked, so it has to stay below the size: three lines allow 0 to 2. An
    // empty list leaves the text as it is.
    if (engine::Text* t = txtMess.Get(); t && !sponsorLines.empty())
        t->SetText(sponsorLines[static_cast<size_t>(
            engine::Random::Global().Range(0, static_cast<int>(sponsorLines.size())))]);
    engine::Ref<UIWinTalk> self(this);
    const uint64_t opening = opening_;
    const void* id = static_cast<const void*>(this);
    auto toChest = [self, opening] {
        UIWinTalk* s = self.Get();
        if (!s || s->opening_ != opening) return;
        // Only the talk's panel goes off. The sequence's own object stays on, since switching it
        // off would run OnDisable and end the showing.
        SetOn(s->uIWinPhaseZero, false);
        if (UIWinPhaseOne* one = s->uIWinPhaseOne.Get()) one->Init();
    };
    auto spoken = [self, opening, toChest] {
        UIWinTalk* s = self.Get();
        if (!s || s->opening_ != opening) return;
        // The ad is asked for once the talk has slid in, and only when the preference allows it.
        // The hold below is started either way, so the chest does not depend on an ad.
        if (PlayerPreb::ShowInterUiWin() && Vantorix::Base::Ads::AdsManager::HasInstance())
            Vantorix::Base::Ads::AdsManager::Instance()->ShowInterstitial(
                Vantorix::Base::Ads::AdsType::Interstitial, Vantorix::Base::Ads::PlacementOrder::One, "WIN", {});
        // The scale tween is there for its length: it holds the talk on screen for kTalkHold
        // before the chest opens.
        engine::DOScale(s->transform(), 1.0f, kTalkHold)->SetId(static_cast<const void*>(s)).OnComplete(toChest);
    };
    if (engine::RectTransform* t = talk.Get())
        engine::DOAnchorPosY(t, kTalkEndY, kTalkSlide)->SetId(id).OnComplete(spoken);
    else
        spoken();
}

void UIWinTalk::OnDisable() {
    Kill(this);
    // The particles are no tween, so Kill does not reach them and they are stopped by hand.
    if (engine::UIParticleImage* fw = firework.Get()) fw->Stop();
    ++opening_;
}

// ---- chest ----------------------------------------------------------------------------------

std::vector<BaseItemData> UIWinPhaseOne::Candidates() {
    std::vector<BaseItemData> out;
    const GaraCustomData& data = GameDataManager::Instance()->garaCustomData;
    UserDataManager* user = UserDataManager::Instance();
    auto add = [&](ItemType type, const BaseItemData& item) {
        // Owned items are left out, so the chest cannot offer something the player already has.
        // When every item in the four lists is owned the result is empty, and Init skips the
        // chest.
        if (user->IsItemUnlocked(type, item.id)) return;
        BaseItemData copy = item;
        // The type is stamped on a copy because the catalogue is const. GiveItem needs it later to
        // know what kind of item to unlock.
        copy.itemType = type;
        out.push_back(std::move(copy));
    };
    for (const auto& i : data.tire) add(ItemType::Tire, i);
    for (const auto& i : data.color) add(ItemType::Color, i);
    for (const auto& i : data.skin) add(ItemType::Skin, i);
    for (const auto& i : data.smoke) add(ItemType::Smoke, i);
    return out;
}

void UIWinPhaseOne::Init() {
    // Raised before anything else, so a video answer for the previous chest no longer counts as
    // current.
    ++opening_;
    Kill(this);
    SetOn(btnAds, true);
    SetOn(item, false);
    SetOn(btnNoThanks, false);
    if (engine::Text* t = txtPercent.Get()) t->color = {1.0f, 1.0f, 1.0f, 0.0f};
    if (engine::RectTransform* c = chest.Get()) {
        // The last full chest was scaled and faded out, so size and alpha are put back before it
        // shows again.
        c->transform().SetLocalScale(engine::Vector3(1.0f));
        if (auto* cg = c->gameObject()->GetComponent<engine::CanvasGroup>()) cg->SetAlpha(1.0f);
    }
    if (engine::Image* f = fill.Get()) f->SetFillAmount(0.0f);
    gameObject()->SetActive(true);
    // Has to be set before the empty check below, because End does nothing on a chest that is not
    // open.
    open_ = true;

    float percent = PlayerPreb::UnlockItemPercent();
    // The stored value counts half chests, and 2 is a full one. Wins from 0 give 1, then 2, then 1
    // again, because a full chest is emptied first; the bar then ends at 0.5, 1.0 and 0.5.
    if (percent >= 2.0f) percent = 0.0f;
    percent += 1.0f;
    // Stored before the candidates are looked at, so the win counts even when nothing is left to
    // offer and the phase ends at once.
    PlayerPreb::SetUnlockItemPercent(percent);

    const std::vector<BaseItemData> candidates = Candidates();
    if (candidates.empty()) {
        End();
        return;
    }
    const bool full = percent >= 2.0f;
    SetOn(getmore, !full);
    SetOn(claim, full);
    // Picked afresh on each opening, so the item behind a half-full chest need not be the one
    // offered at the next win.
    currentItem = candidates[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(candidates.size())))];

    engine::Ref<UIWinPhaseOne> self(this);
    const uint64_t opening = opening_;
    auto reveal = [self, opening, full] {
        if (UIWinPhaseOne* s = self.Get(); s && s->opening_ == opening) s->Reveal(full);
    };
    if (engine::Image* f = fill.Get())
        engine::DOFillAmount(f, percent * 0.5f, kFillTime)->SetId(static_cast<const void*>(this)).OnComplete(reveal);
    else
        reveal();
}

void UIWinPhaseOne::Reveal(bool full) {
    const void* id = static_cast<const void*>(this);
    engine::Ref<UIWinPhaseOne> self(this);
    const uint64_t opening = opening_;
    // The chest opens only after the percentage has faded in; a half-full one goes straight to the
    // close timer.
    auto afterText = [self, opening, full] {
        UIWinPhaseOne* s = self.Get();
        if (!s || s->opening_ != opening) return;
        const void* sid = static_cast<const void*>(s);
        if (full) {
            if (engine::RectTransform* c = s->chest.Get()) {
                engine::DOScale(c->transform(), kChestScale, kChestScaleTime)->SetId(sid);
                // The picture is set while the item is still off, so the new sprite is in place
                // when the item appears.
                if (engine::Image* pic = s->item.Get())
                    if (ChildOption::avatarOf) pic->SetSprite(ChildOption::avatarOf(s->currentItem));
                // The item waits for the chest to fade out. Without a CanvasGroup there is nothing
                // to fade, and it shows at once.
                auto opened = [self, opening] {
                    UIWinPhaseOne* s2 = self.Get();
                    if (!s2 || s2->opening_ != opening) return;
                    SetOn(s2->item, true);
                    if (engine::UIParticleImage* sh = s2->shiny.Get()) sh->Play();
                };
                if (auto* cg = c->gameObject()->GetComponent<engine::CanvasGroup>())
                    engine::DOFade(cg, 0.0f, kChestFade)->SetId(sid).OnComplete(opened);
                else
                    opened();
            }
        }
        // The timer starts when the text is done and does not wait for the chest, so the way out
        // appears even when the chest or its parts are missing.
        engine::Tweens::DelayedCall(kCloseDelay, [self, opening] {
            if (UIWinPhaseOne* s2 = self.Get(); s2 && s2->opening_ == opening) SetOn(s2->btnNoThanks, true);
        })->SetId(sid);
    };
    engine::Image* f = fill.Get();
    if (engine::Text* t = txtPercent.Get()) {
        const int shown = static_cast<int>(std::lround((f ? f->fillAmount() : (full ? 1.0f : 0.5f)) * 100.0f));
        t->SetText(std::to_string(shown) + "%");
        engine::DOFade(t, 1.0f, kPercentFade)->SetId(id).OnComplete(afterText);
    } else {
        afterText();
    }
}

void UIWinPhaseOne::GiveItem() {
    MissionResult::PlayClaimSound();
    // Item and video count go into one commit. The type None means no item was picked, and then
    // only the video is counted.
    Claim::Commit([&] {
        if (currentItem.itemType != ItemType::None)
            UserDataManager::Instance()->UnlockItem(currentItem.itemType, currentItem.id);
        MissionResult::CountVideo();
    });
}

// Closing gives up the item but not the progress, which Init has already stored.
void UIWinPhaseOne::Click_Nothank() { End(); }

void UIWinPhaseOne::Click_Ads() {
    if (!open_) return;
    // Read at the press, because the video's answer changes the stored value. It decides whether
    // the chest closes after paying or is first filled up on screen.
    const bool full = PlayerPreb::UnlockItemPercent() >= 2.0f;
    engine::Ref<UIWinPhaseOne> self(this);
    const uint64_t opening = opening_;
    Rewarded::Show("WIN_REWARD_CLAIM_ITEM", [self, opening, full] {
        UIWinPhaseOne* s = self.Get();
        if (!s) return;
        // The video paid: the item is the player's even if the chest has closed since.
        const bool current = s->open_ && s->opening_ == opening;
        if (current) SetOn(s->btnAds, false);
        // The item and the chest's full mark are saved together.
        Claim::Commit([&] {
            s->GiveItem();
            // Only a chest that is still current gets the full mark; a late answer must not fill a
            // newer one. With 2 stored, the next win starts over at 1.
            if (current && !full) PlayerPreb::SetUnlockItemPercent(2.0f);
        });
        if (!current) return;
        if (full) {
            // A full chest has already shown its item, so after paying there is nothing left to
            // play.
            s->End();
            return;
        }
        // The first Reveal may still have its close timer running, which would show the button
        // again in the middle of the second fill.
        Kill(s);
        // Reveal fades the text in from transparent, so it has to be hidden again before the bar
        // climbs from 50% to 100%.
        if (engine::Text* t = s->txtPercent.Get()) t->color.a = 0.0f;
        SetOn(s->btnNoThanks, false);
        auto reveal = [self, opening] {
            if (UIWinPhaseOne* s2 = self.Get(); s2 && s2->opening_ == opening) s2->Reveal(true);
        };
        if (engine::Image* f = s->fill.Get())
            engine::DOFillAmount(f, 1.0f, kFillTime)->SetId(static_cast<const void*>(s)).OnComplete(reveal);
        else
            reveal();
    });
}

void UIWinPhaseOne::End() {
    if (!open_) return;
    // Cleared first, so a second press during the closing cannot fire the event twice. The event
    // comes last, when the chest is already off and whatever it starts finds this phase closed.
    open_ = false;
    Kill(this);
    gameObject()->SetActive(false);
    onPhaseEnd.Invoke();
}

void UIWinPhaseOne::OnDisable() {
    // A chest switched off from outside ends here without onPhaseEnd; only End announces the end.
    Kill(this);
    open_ = false;
}

// ---- coins ----------------------------------------------------------------------------------

void UIWinPhaseTwo::Init() {
    // A second call during a showing would raise the level and count the win again.
    if (gameObject()->activeSelf()) return;
    ++opening_;
    leaving_ = false;
    Kill(this);
    const MissionType type = Mission();
    SetOn(claim, false);
    isClaimed = false;
    if (MissionResult::HasTable(type)) reward = MissionResult::WinBase(type);
    if (engine::Image* x3 = btnClaimX3.Get()) x3->SetFillAmount(0.0f);
    if (engine::RectTransform* p = parSpawn.Get()) p->anchoredPosition = {0.0f, 0.0f};
    gameObject()->SetActive(true);

    // Uses the level from before this win, so the line order matters: RaiseLevel further down must
    // not come first.
    reward = MissionResult::WithLevelStep(reward, MissionResult::Level(type));
    bonus = MissionResult::Bonus(reward);
    const MissionResult::Reward total{reward, bonus};
    if (engine::Text* t = txtX3.Get()) t->SetText(std::to_string(total.Tripled()));
    if (engine::Text* t = txtTotalReward.Get()) t->SetText(std::to_string(total.Total()));
    MissionResult::RaiseLevel(type);
    MissionResult::CountOpening(type);

    const void* id = static_cast<const void*>(this);
    engine::Ref<UIWinPhaseTwo> self(this);
    const uint64_t opening = opening_;
    if (engine::RectTransform* p = parSpawn.Get()) {
        // The particles travel for kSpawnSlide, the same time the triple button takes to fill, so
        // both finish together and filled stops them.
        if (auto* ps = ParticlesOn(parSpawn)) ps->Play();
        engine::DOAnchorPosX(p, kSpawnX, kSpawnSlide)->SetId(id);
    }
    auto filled = [self, opening] {
        UIWinPhaseTwo* s = self.Get();
        if (!s || s->opening_ != opening) return;
        if (auto* ps = ParticlesOn(s->parSpawn)) ps->Stop();
        // A timer again: the claim group appears kClaimDelay after the button is full.
        engine::DOScale(s->transform(), 1.0f, kClaimDelay)->SetId(static_cast<const void*>(s)).OnComplete([self, opening] {
            if (UIWinPhaseTwo* s2 = self.Get(); s2 && s2->opening_ == opening) SetOn(s2->claim, true);
        });
    };
    if (engine::Image* x3 = btnClaimX3.Get())
        engine::DOFillAmount(x3, 1.0f, kSpawnSlide)->SetId(id).OnComplete(filled);
    else
        filled();
}

void UIWinPhaseTwo::ClickClaim() {
    if (isClaimed) return;
    // Set before the payment, so neither a second press nor a video still playing can pay again.
    isClaimed = true;
    MissionResult::PayWinClaim({reward, bonus}, false);
    if (engine::UIParticleImage* burst = parCoin.Get()) burst->Play();
}

void UIWinPhaseTwo::ClickClaimX3() {
    if (isClaimed) return;
    const uint64_t opening = opening_;
    engine::Ref<UIWinPhaseTwo> self(this);
    Rewarded::Show("WIN_REWARD_X3", [self, opening] {
        UIWinPhaseTwo* s = self.Get();
        // isClaimed covers a plain claim made during the video, and the number covers a new
        // showing, in which isClaimed has been reset. Leaving does not change the number, so a
        // video finished after that still pays until the next opening.
        if (!s || s->isClaimed || s->opening_ != opening) return;
        s->isClaimed = true;
        MissionResult::PayWinClaim({s->reward, s->bonus}, true);
        if (engine::UIParticleImage* burst = s->parCoin.Get()) burst->Play();
    });
}

namespace {
// The sequence lives on the UI root: it must not stay over the scene it leads to.
void CloseSequence(engine::Component* phase) {
    UIInstance* ui = UIInstance::Instance();
    // Without the talk screen the phase's parent is closed in its place; if that is missing too,
    // nothing is switched off.
    UIWinTalk* talk = ui ? ui->uiWinTalk.Get() : nullptr;
    engine::GameObject* screen = talk ? talk->gameObject() : phase->gameObject()->parent();
    if (!screen) return;
    // A screen with an animator is hidden through it, so the animator's status follows. The talk's
    // Init relies on that status to decide how to show itself.
    if (UIAnim* anim = screen->GetComponent<UIAnim>()) anim->Hide({}, true);
    else screen->SetActive(false);
}
}  // namespace

void UIWinPhaseTwo::ClickNext() {
    GameManager* gm = GameManager::Instance();
    // Checked before leaving_ is set, so a press refused here does not block a later one.
    if (gm && gm->isCarBreak) return;
    if (leaving_) return;
    leaving_ = true;
    MissionResult::LoadScene("BigCity");
    CloseSequence(this);
}

void UIWinPhaseTwo::MoveScene() {
    // Shares leaving_ with ClickNext, so one showing loads one scene whichever button comes first.
    // Init clears it for the next win.
    if (leaving_) return;
    leaving_ = true;
    LoadScene();
    CloseSequence(this);
}

void UIWinPhaseTwo::LoadScene() { MissionResult::LeaveMission(); }

void UIWinPhaseTwo::OnDisable() { Kill(this); }
