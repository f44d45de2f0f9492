// The first-run screens: the bike chooser, the outfit trial and the trial-bike intro.
#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/time/Routine.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/ChildOption.h"
#include "screens/Counters.h"
#include "screens/GaraManager.h"
#include "screens/GarageLooks.h"
#include "screens/Panels.h"
#include "screens/UIChooseCar.h"
#include "screens/UIGaraManager.h"
#include "screens/UIInstance.h"
#include "screens/UILoading.h"
#include "screens/UITryCharacter.h"
#include "screens/UITryMotor.h"

using engine::GameObject;

namespace {
UserDataManager* Data() { return UserDataManager::HasInstance() ? UserDataManager::Instance() : nullptr; }
}  // namespace

// Chooser ------------------------------------------------------------------------------------

void UIChooseCar::OnEnable() {
    if (!GameDataManager::HasInstance() || !Panels::IsOpening(this)) return;
    const auto& bikes = GameDataManager::Instance()->carGameData.playerCar;
    for (size_t i = 0; i < childCarChooses.size(); ++i) {
        ChildCarChoose* card = childCarChooses[i].Get();
        // kCardBikes turns a card's index into a position in the catalogue, not a bike id. It is
        // read before the null check, so it needs an entry even for an unset card.
        const size_t at = static_cast<size_t>(kCardBikes[i]);
        if (!card) continue;
        if (at >= bikes.size()) {
            engine::Debug::LogWarning("First-bike chooser: the catalogue has no bike at position " + std::to_string(at));
            card->gameObject()->SetActive(false);
            continue;
        }
        // The card keeps the address of the catalogue's own element, so that list must not be
        // rebuilt while the cards are in use.
        card->Init(&bikes[at]);
    }
}

void ChildCarChoose::Init(const CarItemData* bike) {
    // Stored even when null, which is what makes Click and ClickAds do nothing on an empty card.
    carItemData = bike;
    if (!bike) return;
    if (engine::Text* t = txtName.Get()) t->SetText(bike->name);
    if (engine::Image* img = car.Get(); img && ChildOption::avatarOf) img->SetSprite(ChildOption::avatarOf(*bike));
}

void ChildCarChoose::Click() { Take(false); }

void ChildCarChoose::ClickAds() {
    const CarItemData* bike = carItemData;
    if (!bike) return;
    engine::Ref<ChildCarChoose> self(this);
    Rewarded::Show("ChooseCar_Ads", [self, bike] {
        // The video may end much later, so it pays only if the card still exists and still holds
        // the bike it was requested for.
        ChildCarChoose* s = self.Get();
        if (s && s->carItemData == bike) s->Take(true);
    });
}

void ChildCarChoose::Take(bool byVideo) {
    const CarItemData* bike = carItemData;
    UserDataManager* data = Data();
    // One first bike: a second press, or a video that pays late, takes nothing more.
    if (!bike || !data || PlayerPreb::FirstTimeTryCar() != 0) return;
    data->UnlockItem(ItemType::Car, bike->id);
    // The achievement belonging to this bike is the first whose value equals the bike's id; it is
    // marked as claimed together with the unlock.
    if (GameDataManager::HasInstance())
        for (const auto& a : GameDataManager::Instance()->achievementDatas.achievementData)
            if (a.value == bike->id) {
                data->SetClaimAchievement(a.id, true);
                break;
            }
    Counters::Log("CHOOSE_CAR_" + bike->itemAvatar, EventParameters{{"type", std::string(byVideo ? "ads" : "free")}});
    // From here on the check at the top turns away any further Take, from this card or another.
    PlayerPreb::SetFirstTimeTryCar(1);
    if (byVideo) {
        Counters::Goal(GoalType::WatchAds);
        Counters::Achievement(AchievementType::WatchAds);
    }
    UIInstance* ui = UIInstance::Instance();
    // The bike and the flag are already stored, so a missing UI skips only the change of screen.
    if (!ui) return;
    Panels::Hide(ui->uIChooseCar.Get());
    // The daily hub comes with the daily goals; until it is there the garage screen follows.
    if (UIDailyHunt* hub = ui->uIDailyHunt.Get(); hub && UIChooseCar::openDailyGoals) UIChooseCar::openDailyGoals();
    else Panels::Show(ui->uiGara.Get());
}

// Outfit trial -------------------------------------------------------------------------------

const std::vector<engine::Ref<TryChild>>* UITryCharacter::RowOf(ItemType type) const {
    // Any other kind gives null, and TryChild::Click then clears no outlines.
    switch (type) {
        case ItemType::Hair: return &hair;
        case ItemType::Shirt: return &shirt;
        case ItemType::Pants: return &pant;
        default: return nullptr;
    }
}

void UITryCharacter::OnEnable() {
    if (!UIInstance::Instance() || !GaraManager::Instance() || !Panels::IsOpening(this)) return;
    // Presses the first item of each row, so an outfit is marked, stored as in use and put on the
    // rider before the player touches anything.
    for (auto* row : {&hair, &shirt, &pant})
        if (!row->empty())
            if (TryChild* first = row->front().Get()) first->Click();
    if (engine::CanvasGroup* m = mess.Get()) {
        // An earlier fade must stop before the alpha is reset, or it would keep writing over it.
        // The message then stays invisible for 3 s and fades in over 2.5 s, fully visible 5.5 s
        // after opening.
        engine::Tweens::Kill(m);
        m->alpha = 0.0f;
        engine::DOFade(m, 1.0f, 2.5f)->SetDelay(3.0f).SetEase(engine::Ease::Linear);
    }
}

void UITryCharacter::OnDisable() {
    if (engine::CanvasGroup* m = mess.Get()) engine::Tweens::Kill(m);
}

void UITryCharacter::ClickRace() {
    UILoading* loading = UILoading::Current();
    // The picked items are unlocked only once the scene load is accepted; when it returns false
    // nothing is granted and the button can be pressed again.
    if (!loading || !loading->LoadScence("UnlockGirl")) return;
    for (auto* row : {&hair, &shirt, &pant})
        for (auto& ref : *row)
            if (TryChild* c = ref.Get(); c && c->isPicked()) {
                c->UnlockThisItem();
                // At most one item per row is unlocked.
                break;
            }
}

// The outline's active flag is the pick itself, with no separate field behind it, so an item
// without an outline never counts as picked.
bool TryChild::isPicked() const {
    GameObject* o = outline.Get();
    return o && o->activeSelf();
}

void TryChild::On() {
    if (GameObject* o = outline.Get()) o->SetActive(true);
}

void TryChild::Off() {
    if (GameObject* o = outline.Get()) o->SetActive(false);
}

void TryChild::Click() {
    if (UITryCharacter* s = screen.Get())
        if (const auto* row = s->RowOf(itemType))
            for (auto& ref : *row)
                if (TryChild* c = ref.Get()) c->Off();
    // Must follow the loop above, which also switches off this item's own outline.
    On();
    // The item is stored as in use while it is still only being tried; ownership follows in
    // UITryCharacter::ClickRace.
    if (UserDataManager* data = Data()) data->SetCurrentItemUserUse(itemType, id);
    if (GaraManager* g = GaraManager::Instance())
        if (GameObject* rider = g->character.Get()) GarageLooks::CustomCharacter(rider, itemType, id);
}

void TryChild::UnlockThisItem() {
    if (UserDataManager* data = Data()) data->UnlockItem(itemType, id);
}

// Trial-bike intro ---------------------------------------------------------------------------

void UITryMotor::Init() {
    // Everything returns to its starting look before the panel is shown, so a repeated Init does
    // not flash the end state of the last run.
    if (GameObject* g = getMotor.Get()) g->SetActive(false);
    for (auto* a : {&arrow, &arrow2})
        if (engine::Image* img = a->Get()) img->SetFillAmount(0.0f);
    if (engine::Text* t = txtLevelIntro.Get()) t->color = {1.0f, 1.0f, 1.0f, 0.0f};
    if (GameObject* g = intro.Get()) g->SetActive(true);
    Panels::Show(this);
    engine::Text* text = txtLevelIntro.Get();
    engine::Ref<UITryMotor> self(this);
    auto afterFade = [self] {
        UITryMotor* s = self.Get();
        if (!s) return;
        for (auto* a : {&s->arrow, &s->arrow2})
            if (engine::Image* img = a->Get()) engine::DOFillAmount(img, 1.0f, 1.0f);
        // Counted from the moment the arrows start to fill, not from when they are full. With the
        // 1 s text fade before it, getMotor appears about 5 s after Init. The screen is looked up
        // again because Click_Claim may have destroyed it meanwhile.
        engine::Tweens::DelayedCall(4.0f, [self] {
            UITryMotor* t = self.Get();
            if (!t) return;
            if (GameObject* g = t->intro.Get()) g->SetActive(false);
            if (GameObject* g = t->getMotor.Get()) g->SetActive(true);
        });
    };
    // Without a text there is no fade to complete, so the next step is started directly; otherwise
    // the intro would never give way to getMotor.
    if (text) engine::DOFade(text, 1.0f, 1.0f)->OnComplete(afterFade);
    else afterFade();
}

void UITryMotor::Click_Claim() {
    UILoading* loading = UILoading::Current();
    if (!loading || !loading->LoadScence("BigCity")) return;
    // Reached only when the load was accepted, so a refused press leaves the screen up for another
    // try.
    engine::Destroy(gameObject());
}
