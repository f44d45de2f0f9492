/*
 * Runs the garage scene: it loads the rider, waits out the start-up splash, picks the first
 * screen, keeps a bike model on the stand and plays the reveal of a new bike. Start launches the
 * rider load and the splash wait side by side, and splashDone_ and riderDone_ let whichever ends
 * last open the first-run trial. Stand loads are numbered by standRequest_, so a late one cannot
 * replace a newer choice. The reveal runs as two routines, Reveal and then RevealEnd, with
 * revealPlaying_ set across both.
 */
#include "screens/GaraManager.h"

#include "ads/AdsSplashController.h"

#include "ads/AdmobNativeController.h"
#include "screens/Counters.h"
#include "base/GameStateManager.h"
#include "bike/SoundControl.h"
#include "content/BikeTemplates.h"
#include "bike/TorquixBikeControllerPro.h"
#include "data/DateText.h"
#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Routine.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/Image.h"
#include "screens/GaraCameraSwitcher.h"
#include "screens/GarageLooks.h"
#include "screens/Panels.h"
#include "screens/UIChooseCar.h"
#include "screens/UIGaraManager.h"
#include "screens/UIInstance.h"
#include "screens/UITryCharacter.h"
#include "bike/GirlCustom.h"
#include "screens/UITryMotor.h"

using engine::GameObject;

// The first live garage keeps the instance; a second one destroys its own object and never
// registers.
void GaraManager::Awake() {
    if (GaraManager* live = instance_.Get(); live && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance_ = this;
}

void GaraManager::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here, so the instance is cleared only by
    // its owner.
    if (instance_.Get() == this) instance_.Reset();
}

void GaraManager::SwitchCamera(int type) {
    if (GaraCameraSwitcher* s = garaCameraSwitcher.Get()) s->SwitchState(static_cast<CameraType>(type));
}

void GaraManager::Start() {
    GameStateManager::Main();
    if (SoundControl* s = SoundControl::Instance()) s->ChangeMusic();
    // The load can complete after the garage is gone, so the callback goes through a Ref and
    // checks it instead of capturing a bare pointer.
    engine::Ref<GaraManager> self(this);
    engine::Addressables::LoadAsync<engine::TemplateAsset>(kCharacterAddress, this, [self](ModelLoad& load) {
        if (GaraManager* g = self.Get()) g->CreatCharacter(load);
    });
    StartRoutine(FirstScreenAfterSplash());
}

// The garage's first screen waits for the start-up splash (its loading overlay and its brand
// screen) to be gone, so no screen of the garage runs under it.
engine::Routine GaraManager::FirstScreenAfterSplash() {
    while (Vantorix::Base::Ads::AdsSplashController::Covering()) co_await engine::NextFrame{};
    // Set before the rider is tested: if the rider is still loading, CreatCharacter finds this
    // flag and opens the trial itself.
    splashDone_ = true;
    if (PlayerPreb::FirstTimeOpenGame() != 0) ShowFirstScreen();
    else if (riderDone_) ShowTrial();
}

void GaraManager::ShowFirstScreen() {
    UIInstance* ui = UIInstance::Instance();
    if (!ui) return;
    // Both must hold: the daily screen has not been shown and the last claim lies on an earlier
    // day. The callback is tested before use, because calling an empty std::function throws.
    const bool dailyDue = PlayerPreb::ShowDaily() == 0 && CheckTime();
    // Without a daily reward screen to show, the garage goes on as if none were due.
    if (dailyDue && showDailyReward && showDailyReward(PlayerPreb::EndFirstWeek() != 0)) return;
    if (PlayerPreb::FirstTimeTryCar() != 0) Panels::Show(ui->uiGara.Get());
    else Panels::Show(ui->uIChooseCar.Get());
}

// Compares local calendar dates, not elapsed hours: a claim at 23:50 is due again at 00:10. A last
// claim dated later than today, as after the clock is set back, is not due.
bool GaraManager::CheckTime() {
    const DateText::Instant now = DateText::Now();
    const DateText::Instant last = PlayerPreb::LastDailyClaimAt(now);
    return DateText::LocalDate(now) > DateText::LocalDate(last);
}

void GaraManager::CreatCharacter(ModelLoad& load) {
    if (load.status() == engine::AsyncOperationStatus::Succeeded && load.Result()) {
        GameObject* rider = load.Result()->Instantiate(characterPos.Get());
        character = rider;
        if (rider) GarageLooks::DressRider(rider);
    } else {
        // A missing rider must not keep a new player out of the first-run trial.
        engine::Debug::LogWarning("Garage: the rider model '" + load.address() + "' did not load");
    }
    // Set on failure too, since ShowTrial waits on this flag. With the splash still up the method
    // stops here and FirstScreenAfterSplash shows the trial later.
    riderDone_ = true;
    if (PlayerPreb::FirstTimeOpenGame() != 0 || !splashDone_) return;
    ShowTrial();
}

void GaraManager::ShowTrial() {
    // Opens the trial once per garage, so the event is logged and the ad requested a single time
    // whichever path arrives.
    if (trialShown_) return;
    trialShown_ = true;
    if (FirebaseManager::HasInstance()) FirebaseManager::Instance()->LogEvent("x_first_character_screen");
    if (UIInstance* ui = UIInstance::Instance()) {
        Panels::Show(ui->uITryCharacter.Get());
        // The motor trial's native ad is requested already now, while the character trial is the
        // screen being shown.
        if (UITryMotor* intro = ui->uITryMotor.Get())
            if (auto* view = intro->admobNativeUI.Get()) view->LoadAds();
    }
    if (GirlCustom* g = girl.Get()) g->gameObject()->SetActive(false);
    SwitchCamera(static_cast<int>(CameraType::FirstTimeCam));
}

void GaraManager::ClearStand() {
    if (GameObject* old = car.Get()) engine::Destroy(old);
    car.Reset();
}

// Empties the stand at once, then loads. Picking bike 2 as request 5 and bike 3 as request 6
// leaves standRequest_ at 6, so the answer to 5 is dropped even if it arrives last. The number is
// compared, not the id, so picking the same bike twice also counts as two requests.
void GaraManager::LoadStandModel(int id) {
    ClearStand();
    const uint64_t request = ++standRequest_;
    standId_ = id;
    if (!GameDataManager::HasInstance()) return;
    engine::Ref<GaraManager> self(this);
    GameDataManager::Instance()->LoadMotor(
        [self, request](GameDataManager::MotorLoad& load) {
            GaraManager* g = self.Get();
            if (!g || request != g->standRequest_) return;
            g->PlaceStandModel(load);
        },
        id, this);
}

void GaraManager::PlaceStandModel(ModelLoad& load) {
    // A failed load returns before ClearStand, so it removes nothing by itself.
    if (load.status() != engine::AsyncOperationStatus::Succeeded || !load.Result()) return;
    ClearStand();
    GameObject* model = load.Result()->Instantiate(carSpot.Get());
    if (!model) return;
    // A show piece: no physics, no rider input.
    if (auto* rb = model->GetComponent<engine::Rigidbody>()) {
        rb->SetIsKinematic(true);
        rb->SetUseGravity(false);
    }
    if (auto* bike = model->GetComponent<TorquixBP_Pro::TorquixBikeControllerPro>()) bike->SetEnabled(false);
    // The rest height is looked up by standId_, the id of the newest request, which is why a
    // dropped request must never get this far.
    model->transform().SetLocalPosition({0.0f, BikeRestHeight(standId_), 0.0f});
    model->transform().SetLocalRotation(engine::Quat::Euler(0.0f, 0.0f, 0.0f));
    model->AddComponent<AppliedLooks>();
    car = model;
}

void GaraManager::PlayEngineSound() {
    if (SoundControl* s = SoundControl::Instance()) s->ChangeSoundLoop(s->openCarEngine);
}

namespace {
engine::Image* LayerBlack() {
    UIInstance* ui = UIInstance::Instance();
    return ui ? ui->layerBlack.Get() : nullptr;
}
void FlashSound() {
    if (SoundControl* s = SoundControl::Instance()) s->PlayShot(s->CameraFlash);
}
// Fades the black layer to the given alpha and returns when the fade's time is up. Without a layer
// it returns at once, so the reveal goes on with no wait.
engine::Routine FadeBlack(float to, float seconds) {
    engine::Image* black = LayerBlack();
    if (!black) co_return;
    black->gameObject()->SetActive(true);
    engine::Ref<engine::Image> ref(black);
    engine::DOFade(black, to, seconds);
    co_await engine::WaitSeconds(seconds);
}
}  // namespace

void GaraManager::UnlockCarCamera() {
    // A second call during a reveal is ignored; RevealEnd clears the flag once the cameras and the
    // screen are back.
    if (revealPlaying_) return;
    revealPlaying_ = true;
    StartRoutine(Reveal());
}

engine::Routine GaraManager::Reveal() {
    if (UIInstance* ui = UIInstance::Instance()) Panels::Hide(ui->uiGara.Get());
    co_await FadeBlack(1.0f, 0.4f);
    FlashSound();
    // The layer is looked up again after each wait instead of being kept across it, as it may have
    // gone meanwhile.
    if (engine::Image* black = LayerBlack()) engine::DOFade(black, 0.0f, 0.4f);
    if (GaraCameraSwitcher* s = garaCameraSwitcher.Get()) s->gameObject()->SetActive(false);
    if (GameObject* t = timeline.Get()) t->SetActive(true);
    co_await engine::WaitSeconds(0.3f);
    PlayEngineSound();
    // The reveal turns the stand once.
    float turned = 0.0f;
    // The 0.3 seconds already waited come off the 2.5, leaving 2.2 for one full turn: at 1.1
    // seconds the stand is at 180 degrees. The last frame can overshoot 360 a little; RevealEnd
    // sets the angle back to zero.
    while (turned < kRevealSeconds - 0.3f) {
        co_await engine::NextFrame();
        const float dt = engine::Time::deltaTime();
        turned += dt;
        if (GameObject* spot = carSpot.Get())
            spot->transform().SetLocalRotation(engine::Quat::Euler(0.0f, 360.0f * turned / (kRevealSeconds - 0.3f), 0.0f));
    }
    UnlockCarDone();
}

void GaraManager::UnlockCarDone() { StartRoutine(RevealEnd()); }

engine::Routine GaraManager::RevealEnd() {
    co_await FadeBlack(1.0f, 0.4f);
    FlashSound();
    if (engine::Image* black = LayerBlack()) engine::DOFade(black, 0.0f, 0.4f);
    // Done after the fade to black has finished, so the jump back to zero and the camera change
    // are covered.
    if (GameObject* spot = carSpot.Get()) spot->transform().SetLocalRotation(engine::Quat::Euler(0.0f, 0.0f, 0.0f));
    if (GaraCameraSwitcher* s = garaCameraSwitcher.Get()) s->gameObject()->SetActive(true);
    if (GameObject* t = timeline.Get()) t->SetActive(false);
    if (UIInstance* ui = UIInstance::Instance()) Panels::Show(ui->uiGara.Get());
    if (SoundControl* s = SoundControl::Instance()) s->ChangeMusic();
    revealPlaying_ = false;
    // Matches the 0.4 second fade-out started above; switching the layer off sooner would cut the
    // fade short.
    co_await engine::WaitSeconds(0.4f);
    if (engine::Image* black = LayerBlack()) black->gameObject()->SetActive(false);
}
