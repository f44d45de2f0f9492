/*
 * Runs separate pieces of the ride HUD that meet only through the GameManager, UIGamePlayManager
 * and UIInstance singletons. The countdown panel ends in an interstitial and, after a shown ad, a
 * gift. The cut-scene card ends in a fade of the shared black layer, whose completion handler
 * swaps cameras and panels while the screen is covered and then clears the layer. The button and
 * drag components react to pointer events and look the player's bike up each time. Handlers that
 * can outlive the card hold it through engine::Ref and test it before use.
 */
#include "screens/RideOverlays.h"

#include <algorithm>
#include <string>

#include "ads/AdsManager.h"
#include "base/UIAnim.h"
#include "bike/CameraController.h"
#include "bike/TorquixBikeControllerPro.h"
#include "city/GameManager.h"
#include "city/UIGamePlayManager.h"
#include "platform/anim/CameraRig.h"
#include "platform/anim/Timeline.h"
#include "platform/core/GameObject.h"
#include "platform/time/Routine.h"
#include "platform/time/Time.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/UICormercialGift.h"
#include "screens/UICrash.h"
#include "screens/UIStartMission.h"
#include "bike/BikeComponent.h"
#include "screens/MissionResult.h"
#include "screens/UIInstance.h"

using Vantorix::Base::Ads::AdsManager;
using Vantorix::Base::Ads::AdsType;
using Vantorix::Base::Ads::PlacementOrder;

// ---- city interstitial countdown -----------------------------------------------------------

namespace {
// The gift after the city's ad waits for the ride to run: shown over the pause screen or its
// settings, it takes the pause screen's way back, and once closed leaves a frozen ride with no
// screen at all.
engine::Routine GiftWhenRiding() {
    co_await engine::WaitUntil([] { return engine::Time::timeScale() > 0.0f; });
    // The HUD is looked up after the wait, not before it, because the wait has no time limit and
    // the HUD may have changed meanwhile.
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance())
        if (UICormercialGift* gift = hud->uICormercialGift.Get()) gift->Init();
}
}  // namespace

void UIShowInterInCity::OnEnable() {
    if (engine::Image* f = fill.Get()) f->SetFillAmount(1.0f);
    // Enabling again restarts the count from the top. Without this stop two counts would write to
    // the same text and each would ask for an ad.
    StopRoutine(countDown);
    countDown = StartRoutine(CountTime());
}

void UIShowInterInCity::OnDisable() {
    StopRoutine(countDown);
    // The fill tween lasts a second and is not part of the routine, so stopping the routine alone
    // would leave it running on the image.
    if (engine::Image* f = fill.Get()) engine::Tweens::Kill(f);
}

engine::Routine UIShowInterInCity::CountTime() {
    // Both ends are counted: 5, 4, 3, 2, 1, 0 makes six passes of one second, so the ad is asked
    // for about six seconds after enabling, and the 0 stays readable for a second.
    for (int t = kSeconds; t >= 0; --t) {
        // The cast keeps the division in floating point: at t = 4 the target is 4 / 5 = 0.8, where
        // whole numbers would give 0. The first pass aims at 1.0, which OnEnable has already set,
        // so the fill starts to move on the second.
        if (engine::Image* f = fill.Get())
            engine::DOFillAmount(f, static_cast<float>(t) / kSeconds, 1.0f)->SetEase(engine::Ease::Linear);
        if (engine::Text* txt = txtTime.Get()) txt->SetText(std::to_string(t));
        co_await engine::WaitSeconds{1.0f};
    }
    // The handle is emptied while the routine still runs, because hiding the panel below leads to
    // OnDisable, which would otherwise stop this routine from inside itself.
    countDown.Clear();
    // Only a shown ad closes, so the gift follows a shown ad alone.
    AdsManager::Instance()->ShowInterstitial(AdsType::Interstitial, PlacementOrder::One, "INTER_IN_CITY", [] {
        // The HUD runs the waiting routine because this panel is told to hide right after the ad
        // request and could not carry the wait.
        if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) hud->StartRoutine(GiftWhenRiding());
    });
    // This and the hiding below do not depend on the ad: they run straight after the request,
    // whether or not anything was shown.
    if (GameManager* gm = GameManager::Instance()) gm->StartCountTime();
    if (UIAnim* a = GetComponent<UIAnim>()) a->Hide();
    else gameObject()->SetActive(false);
}

// ---- cut-scene card ------------------------------------------------------------------------

const char* UIAfterCutScene::Name(CutSceneType type) {
    // Types without a speaker, MiniGame among them, give an empty string and never null, so the
    // result can go straight into a text.
    switch (type) {
        case CutSceneType::Dock: return "ELEANOR";
        case CutSceneType::DemoCarFirstOpen: return "MIYUKI";
        case CutSceneType::PoliceWanted: return "VERONICA";
        default: return "";
    }
}

const char* UIAfterCutScene::Message(CutSceneType type) {
    switch (type) {
        case CutSceneType::Dock:
            // Neighbouring literals are joined with nothing between them, so the space that ends
            // each piece is part of the sentence.
            return "Here you can enjoy full-throttle <b><color=yellow>speed</color></b> and perform "
                   "<b><color=yellow>acrobatics</color></b> with <b><color=yellow>sports cars!</color></b>";
        case CutSceneType::DemoCarFirstOpen:
            return "Hi, I am your sponsor. Welcome to my organization. The first time I will let your "
                   "<color=yellow>try the best moto</color> we have. <color=yellow>The SVJ</color>, LET'S DRIFT!!!";
        case CutSceneType::PoliceWanted:
            return "Stop this <color=red><b>MADNESS!</b></color> No one can mess up in my city. Even him!!";
        default: return "";
    }
}

namespace {
void SetOn(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}
// Switches only the button's response. The panel stays visible, so Click can refuse presses while
// the black layer is still fading in over the card.
void EnableButton(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get())
        if (auto* b = o->GetComponentInChildren<engine::Button>(true)) b->interactable = on;
}
}  // namespace

// The three dialogue types set a camera, the texts and the panels, then share the activation at
// the end. MiniGame has no dialogue to press away: it starts a timed intro and returns early. Any
// other type still activates the card, with its panels as they were last left.
void UIAfterCutScene::Init(CutSceneType type) {
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    auto text = [&](const engine::Sprite& face) {
        if (engine::Text* n = txtName.Get()) n->SetText(Name(type));
        if (engine::Text* m = txtMess.Get()) m->SetText(Message(type));
        if (engine::Image* a = avatar.Get()) a->SetSprite(face);
    };
    switch (type) {
        case CutSceneType::Dock:
            if (hud) SetOn(hud->dockCam, true);
            text(newArenaAvatar);
            SetOn(story, false);
            SetOn(newArena, true);
            SetOn(miniGame, false);
            SetOn(mess, true);
            break;
        case CutSceneType::DemoCarFirstOpen:
            if (hud) SetOn(hud->vitrualCamera, true);
            text(storyAvatar);
            SetOn(newArena, false);
            SetOn(story, true);
            SetOn(mess, true);
            break;
        case CutSceneType::PoliceWanted:
            // Click turns the story panel's button off after a press, and the panel serves more
            // than one type, so it has to be made pressable again here.
            EnableButton(story, true);
            if (hud) SetOn(hud->policeCam, true);
            text(policeAvatar);
            SetOn(newArena, false);
            SetOn(miniGame, true);
            SetOn(story, true);
            SetOn(mess, true);
            break;
        case CutSceneType::MiniGame: {
            // An intro that ends after the result screen opened has nothing left to lead to.
            if (MissionResult::ResultShown()) return;
            // Without a UIInstance the mission counts as None, which MiniGameAvatar answers with
            // the ramp picture.
            if (engine::Image* a = avatar.Get()) a->SetSprite(MiniGameAvatar(UIInstance::Instance()
                                                                                 ? UIInstance::Instance()->currentMission
                                                                                 : MissionType::None));
            SetOn(story, false);
            SetOn(newArena, false);
            SetOn(mess, false);
            SetOn(miniGame, true);
            GameManager* gm = GameManager::Instance();
            auto* bike = gm ? gm->player.Get() : nullptr;
            // Starts the win camera that the end of MiniGameIntro closes with EndCamWin; the two
            // calls belong together.
            if (auto* component = bike ? bike->GetComponent<BikeComponent>() : nullptr) component->PlayCamWin();
            clicked_ = false;
            // The card is activated before its routine is started, since the routine runs on this
            // card.
            gameObject()->SetActive(true);
            StartRoutine(MiniGameIntro());
            return;
        }
        default: break;
    }
    // Click ignores everything after its first press, so each new showing has to clear the flag.
    clicked_ = false;
    gameObject()->SetActive(true);
}

const engine::Sprite& UIAfterCutScene::MiniGameAvatar(MissionType type) const {
    switch (type) {
        case MissionType::RopeBank: return robberAvatar;
        case MissionType::Shipper: return shipperAvatar;
        case MissionType::Rada: return radaAvatar;
        case MissionType::MegaRamp: return rampAvatar;
        case MissionType::ZigZag: return zigzagAvatar;
        default: break;
    }
    // Missions without a picture of their own share the ramp one, so the returned reference is
    // always to a member of this card.
    return rampAvatar;
}

engine::Routine UIAfterCutScene::MiniGameIntro() {
    // Real seconds are counted, so a time scale of zero does not hold the intro up.
    co_await engine::WaitRealSeconds(5.0f);
    engine::Ref<UIAfterCutScene> self(this);
    // Runs under a fully black screen, or at once when there is no black layer. Everything is
    // looked up again because two seconds of fade lie between starting the tween and this call,
    // and the card itself may be gone by then.
    auto after = [self] {
        UIInstance* root = UIInstance::Instance();
        UIGamePlayManager::ClearBlackLayer(root ? root->layerBlack.Get() : nullptr, 0.4f);
        GameManager* gm = GameManager::Instance();
        auto* bike = gm ? gm->player.Get() : nullptr;
        if (auto* component = bike ? bike->GetComponent<BikeComponent>() : nullptr) component->EndCamWin();
        UIGamePlayManager* hud = UIGamePlayManager::Instance();
        if (UIStartMission* start = hud ? hud->uIStartMission.Get() : nullptr) start->gameObject()->SetActive(true);
        if (UIAfterCutScene* card = self.Get()) card->gameObject()->SetActive(false);
    };
    UIInstance* ui = UIInstance::Instance();
    engine::Image* black = ui ? ui->layerBlack.Get() : nullptr;
    if (!black) {
        after();
        co_return;
    }
    black->gameObject()->SetActive(true);
    // The start panel therefore opens about 7 s after Init: 5 s of waiting and 2 s of fade.
    engine::DOFade(black, 1.0f, 2.0f)->OnComplete(after);
}

void UIAfterCutScene::Click() {
    // A second press while the fade runs does nothing.
    if (clicked_) return;
    clicked_ = true;
    GameManager* gm = GameManager::Instance();
    // The type is read from GameManager, not remembered from Init, so cutSceneType must still
    // match the card on screen for the right button to be disabled.
    const CutSceneType type = gm ? gm->cutSceneType : CutSceneType::None;
    if (type == CutSceneType::Dock) EnableButton(newArena, false);
    else if (type == CutSceneType::DemoCarFirstOpen || type == CutSceneType::PoliceWanted) EnableButton(story, false);
    // With the timeline's object off, GameManager's virtual camera holds the view during the fade.
    // The handler below switches it off again once the ride HUD is back.
    if (gm) {
        if (engine::PlayableDirector* t = gm->timeline.Get()) t->gameObject()->SetActive(false);
        SetOn(gm->virtualCamera, true);
    }
    UIInstance* ui = UIInstance::Instance();
    engine::Image* black = ui ? ui->layerBlack.Get() : nullptr;
    engine::Ref<UIAfterCutScene> self(this);
    auto after = [self] {
        UIGamePlayManager* hud = UIGamePlayManager::Instance();
        UIInstance* ui = UIInstance::Instance();
        // Only the RopeBank mission leads from the card to the start panel. Its police scene is
        // destroyed, not just hidden.
        if (ui && ui->currentMission == MissionType::RopeBank) {
            if (GameManager* g = GameManager::Instance())
                if (engine::GameObject* police = g->policeCutscene.Get()) engine::Destroy(police);
            if (UIStartMission* start = hud ? hud->uIStartMission.Get() : nullptr) start->gameObject()->SetActive(true);
        }
        if (hud) {
            SetOn(hud->dockCam, false);
            SetOn(hud->policeCam, false);
            // The sponsor card's view outranks the bike's cameras: left on, the first ride
            // would be watched from the cut scene's last shot.
            SetOn(hud->vitrualCamera, false);
        }
        UIInstance* root = UIInstance::Instance();
        UIGamePlayManager::ClearBlackLayer(root ? root->layerBlack.Get() : nullptr, 0.2f);
        if (hud) {
            hud->OnGameUI();
            hud->StartCountDownShowCall();
        }
        if (GameManager* g = GameManager::Instance()) SetOn(g->virtualCamera, false);
        if (UIAfterCutScene* card = self.Get()) card->gameObject()->SetActive(false);
    };
    if (!black) {
        after();
        return;
    }
    black->gameObject()->SetActive(true);
    // Nothing behind the card changes hands until these 2.1 s are over; the handler then clears
    // the layer with a shorter 0.2 s.
    engine::DOFade(black, 1.0f, 2.1f)->OnComplete(after);
}

// ---- control buttons -----------------------------------------------------------------------

void ChangeBtnImage::OnPointerEnter(engine::PointerEventData&) {
    GameManager* gm = GameManager::Instance();
    // A broken bike answers the touch with the crash panel, and the button neither swaps its
    // picture nor reaches the nitro.
    if (gm && gm->isCarBreak) {
        UIGamePlayManager* hud = UIGamePlayManager::Instance();
        if (UICrash* crash = hud ? hud->uICrash.Get() : nullptr) crash->Init();
        return;
    }
    if (engine::Image* i = img.Get()) i->SetSprite(swapImg);
    auto* bike = gm ? gm->player.Get() : nullptr;
    if (!bike) return;
    // The two flags are tested one after the other, so a button with both set would finish with
    // the nitro off.
    if (nitro) bike->OnNitro();
    if (brake) bike->OffNitro();
}

// Only the picture goes back; the nitro stays as OnPointerEnter left it.
void ChangeBtnImage::OnPointerExit(engine::PointerEventData&) {
    if (engine::Image* i = img.Get()) i->SetSprite(defaultImg);
}

// A button hidden under the finger may get no exit event, so the picture is reset here too and
// does not come back swapped.
void ChangeBtnImage::OnDisable() {
    if (engine::Image* i = img.Get()) i->SetSprite(defaultImg);
}

// ---- camera drag ---------------------------------------------------------------------------

engine::FreeLookCamera* UIMobileDrag::Camera() {
    // Follows the chain from the manager to the bike, its rig object, the controller and the first
    // camera; a gap at any link gives null and the drag is ignored. Since it is walked on each
    // event, a changed bike is picked up without any notice.
    GameManager* gm = GameManager::Instance();
    auto* bike = gm ? gm->player.Get() : nullptr;
    engine::GameObject* rigGo = bike ? bike->bikeReferences.cameraController.Get() : nullptr;
    auto* rig = rigGo ? rigGo->GetComponent<TorquixBP_Pro::CameraController>() : nullptr;
    if (!rig || rig->cameras.empty()) return nullptr;
    return rig->cameras[0].Get();
}

void UIMobileDrag::OnDrag(engine::PointerEventData& e) {
    engine::FreeLookCamera* cam = Camera();
    if (!cam) return;
    // With the default sensitivities a delta of 100 turns x by 10 and moves y by 0.3. From y = 0.5
    // a delta of +100 gives 0.2, while +200 would give -0.1 and is held at 0.
    cam->xAxisValue += e.delta.x * xSensitivity;
    // Held within the orbits, so dragging back turns the camera at once.
    cam->yAxisValue = std::clamp(cam->yAxisValue - e.delta.y * ySensitivity, 0.0f, 1.0f);
    // Recentring would pull against the finger, so each drag event keeps it off. OnEndDrag must
    // turn both axes on again or the camera would stay where it was left.
    cam->m_RecenterToTargetHeading.m_enabled = false;
    cam->m_YAxisRecentering.m_enabled = false;
}

void UIMobileDrag::OnEndDrag(engine::PointerEventData&) {
    engine::FreeLookCamera* cam = Camera();
    if (!cam) return;
    cam->m_RecenterToTargetHeading.m_enabled = true;
    cam->m_YAxisRecentering.m_enabled = true;
}
