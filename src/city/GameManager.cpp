/*
 * Drives the city scene from load to teardown. Start reads the current mission once and branches:
 * free ride places the letters and loads the player's bike for SpawnCar, while a mission switches
 * on its manager's object, and SpawnCarInMission later puts the bike at the level's start. Each
 * placement, including the respawn in TurnCar, sets player, raises onBikePlaced and then calls
 * BindBike, which points traffic and minimap at the new bike. City cut scenes start in
 * PlayCutScene and end in CutSceneDone, with cutSceneType carrying the kind between them. The
 * interstitial countdown runs beside all this, and SaveCity runs on disable and on pause changes.
 */
#include "city/GameManager.h"

#include <cmath>
#include <string>

#include "analytics/FirebaseManager.h"
#include "base/GameStateManager.h"
#include "base/UIAnim.h"
#include "bike/BikeComponent.h"
#include "bike/BikeSeams.h"
#include "bike/RagdollActivator.h"
#include "bike/SoundControl.h"
#include "bike/TorquixBikeControllerPro.h"
#include "city/CollectItem.h"
#include "city/ItemLetter.h"
#include "city/LevelManager.h"
#include "city/MissionManager.h"
#include "city/GirlSpawn.h"
#include "city/SpawManager.h"
#include "city/UIGamePlayManager.h"
#include "city/WantedStars.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/anim/Timeline.h"
#include "platform/city/Minimap.h"
#include "platform/city/TrafficSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/PostProcessing.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/Image.h"
#include "platform/time/Time.h"
#include "platform/ui/UIParticleImage.h"
#include "screens/RideOverlays.h"
#include "screens/Panels.h"
#include "screens/UIInstance.h"
#include "screens/UIRate.h"

using TorquixBP_Pro::TorquixBikeControllerPro;

namespace {

UIInstance* Ui() { return UIInstance::Instance(); }
// Without a UIInstance the mission reads as None, so Start falls into free ride.
MissionType Mission() {
    UIInstance* ui = Ui();
    return ui ? ui->currentMission : MissionType::None;
}
void SetOn(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}

}  // namespace

// CountTime sets isInterCityNext when a countdown runs out, so the first wait uses the first delay
// and later ones the next delay. The flag is held by UIInstance, not by this controller.
int GameManager::InterstitialWait() {
    UIInstance* ui = Ui();
    return ui && ui->isInterCityNext ? PlayerPreb::CityInterstitialNextDelay() : PlayerPreb::CityInterstitialFirstDelay();
}

// A second controller destroys its own object and returns before it touches instance_ or the seam,
// so the one already live keeps both.
void GameManager::Awake() {
    if (GameManager* live = instance_.Get(); live && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance_ = this;
    InstallSeams();
}

// A duplicate rejected in Awake also ends up here; the instance check stops it from clearing the
// live controller's reference and seam.
void GameManager::OnDestroy() {
    if (instance_.Get() != this) return;
    instance_.Reset();
    TorquixBP_Pro::BikeSeams::chromaticAberration = nullptr;
}

// The seam looks the controller up on each call instead of capturing this, so it holds no pointer
// that could outlive the scene. It returns false when there is no controller or no chromatic
// aberration override, which is also the case until Start has read the volume's profile.
void GameManager::InstallSeams() {
    TorquixBP_Pro::BikeSeams::chromaticAberration = [](bool on) {
        GameManager* gm = Instance();
        if (!gm || !gm->chromaticAberration) return false;
        gm->chromaticAberration->active = on;
        return true;
    };
}

void GameManager::Start() {
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    if (WantedStars* meter = hud ? hud->wantedStars.Get() : nullptr) SetOn(meter->warning, false);
    if (SoundControl* s = SoundControl::Instance()) s->OnCarSound();
    if (GameStateManager::HasManager()) GameStateManager::Play();
    MissionType mission = Mission();
    if (MissionManagerOf(mission) && MissionManager::levelsPlayable && !MissionManager::levelsPlayable(mission)) {
        // Its levels failed their check at start-up: ride free rather than stand in an empty level.
        engine::Debug::LogWarning("GameManager: mission " + game_types::Name(mission) +
                                  " has no playable levels; free ride instead");
        // Both copies must change: the local one steers the switch below, and the shared one is
        // what Mission() returns to later callers.
        if (UIInstance* ui = Ui()) ui->currentMission = MissionType::None;
        mission = MissionType::None;
    }
    switch (mission) {
        case MissionType::None: {
            Vantorix::Base::Firebase::FirebaseManager::Instance()->LogEvent("x_screen_main_city");
            if (hud) {
                SetOn(hud->currencyManager, true);
                SetOn(hud->btnDailyhunt, true);
            }
            SpawnLetterItem();
            // FirstTimeOpenGame is tested before the bike load is requested, and SpawnCar is what
            // sets it on a first ride. A first ride therefore still reads 0 here and gets no rate
            // popup.
            if (GameStateManager::Last() == GameState::Main && !PlayerPreb::ShowUIRate() &&
                PlayerPreb::FirstTimeOpenGame() != 0)
                Invoke("ShowUIRate", 1.0f, [this] { ShowUIRate(); });
            // The load may complete after the controller has gone, so the callback holds a Ref and
            // does nothing when it comes back empty.
            engine::Ref<GameManager> self(this);
            motorLoad_ = GameDataManager::Instance()->LoadMotor(
                [self](GameDataManager::MotorLoad& load) {
                    if (GameManager* gm = self.Get()) gm->SpawnCar(load);
                },
                UserDataManager::Instance()->GetCurrentItemUserUse(ItemType::Car), this);
            if (SoundControl* s = SoundControl::Instance()) s->ChangeMusic();
            if (WantedStars* meter = hud ? hud->wantedStars.Get() : nullptr) meter->Init();
            break;
        }
        case MissionType::RopeBank:
        case MissionType::Shipper:
        case MissionType::Rada:
        case MissionType::MegaRamp:
        case MissionType::ZigZag: {
            const MissionType type = mission;
            MissionManager* manager = MissionManagerOf(type);
            if (manager) {
                // No bike is placed in this branch; that happens in SpawnCarInMission, once a load
                // for the mission has completed.
                manager->gameObject()->SetActive(true);
                if (type != MissionType::RopeBank)
                    if (SoundControl* s = SoundControl::Instance()) s->ChangeMusic();
            } else {
                engine::Debug::LogWarning("GameManager: no manager for mission " + game_types::Name(type) +
                                          "; the city starts without a bike");
                if (hud) hud->OffGameUI();
            }
            break;
        }
        default: break;
    }
    // These are raw pointers into the volume's shared profile, so they are usable only while that
    // profile lives, and switching one changes the profile itself.
    if (engine::Volume* v = volume.Get()) {
        engine::VolumeProfile* p = v->sharedProfile.get();
        if (p) {
            lensDistortion = p->Get<engine::LensDistortion>();
            chromaticAberration = p->Get<engine::ChromaticAberration>();
            colorAdjustments = p->Get<engine::ColorAdjustments>();
            vignette = p->Get<engine::Vignette>();
        }
    }
    // Runs for missions as well as free ride, since both branches of the switch reach it.
    StartCountTime();
}

// Falls back to door 0 both for a choice out of range and for a door whose object is gone: with 3
// doors, choice 5 logs the warning and gives door 0. The result is null when there are no doors or
// door 0 itself is gone, and SpawnCar then leaves the bike where it was instantiated.
engine::GameObject* GameManager::GaragePosition() const {
    SpawManager* spawns = spawManager.Get();
    if (!spawns || spawns->garaPos.empty()) return nullptr;
    const int choice = PlayerPreb::GaraChoose();
    if (choice >= 0 && choice < static_cast<int>(spawns->garaPos.size()))
        if (engine::GameObject* g = spawns->garaPos[static_cast<size_t>(choice)].Get()) return g;
    engine::Debug::LogWarning("GameManager: garage door " + std::to_string(choice) + " is not in the city (" +
                              std::to_string(spawns->garaPos.size()) + " doors); the bike starts at door 0");
    return spawns->garaPos[0].Get();
}

// A failed or empty load returns before anything is changed, which leaves the city without a bike.
void GameManager::SpawnCar(GameDataManager::MotorLoad& load) {
    if (load.status() != engine::AsyncOperationStatus::Succeeded || !load.Result()) return;
    engine::GameObject* bike = load.Result()->Instantiate();
    if (!bike) return;
    if (engine::GameObject* at = GaragePosition())
        bike->transform().SetPositionAndRotation(at->transform().position(), at->transform().rotation());
    // The bike must already stand at the door here, because PlaceBike records its current position
    // as the start of the ridden distance.
    PlaceBike(bike);
    if (PlayerPreb::FirstTimeOpenGame() == 0) {
        PlayCutScene(CutSceneType::DemoCarFirstOpen);
        PlayerPreb::SetFirstTimeOpenGame(1);
    }
    UIInstance* ui = Ui();
    // A negative value means no suggestion. Otherwise it indexes suggestMission: with 5 markers, 4
    // is the last valid value and 5 logs the warning and draws no path.
    const int suggest = ui ? ui->missionSuggest : -1;
    if (suggest >= 0) {
        engine::GameObject* marker =
            suggest < static_cast<int>(suggestMission.size()) ? suggestMission[static_cast<size_t>(suggest)].Get() : nullptr;
        if (!marker)
            engine::Debug::LogWarning("GameManager: no mission marker " + std::to_string(suggest) + "; no guide path");
        else if (auto* bc = bike->GetComponent<BikeComponent>())
            bc->DrawPath(marker);
    }
}

// Start also uses a null result to tell that a type has no manager, so a new mission type needs
// its case here as well as in the switches of Start and SpawnCarInMission.
MissionManager* GameManager::MissionManagerOf(MissionType type) const {
    switch (type) {
        case MissionType::RopeBank: return missionBankManager.Get();
        case MissionType::Shipper: return missionShipperManager.Get();
        case MissionType::Rada: return missionCheckPointManager.Get();
        case MissionType::MegaRamp: return missionMegaRampManager.Get();
        case MissionType::ZigZag: return missionZigZagManager.Get();
        default: return nullptr;
    }
}

// The level start is looked up before anything is built, so a mission without a manager, level or
// start position logs an error and leaves the pickups and HUD untouched.
void GameManager::SpawnCarInMission(GameDataManager::MotorLoad& load) {
    if (load.status() != engine::AsyncOperationStatus::Succeeded || !load.Result()) return;
    const MissionType type = Mission();
    MissionManager* manager = MissionManagerOf(type);
    LevelManager* level = manager ? manager->levelManager.Get() : nullptr;
    engine::GameObject* start = level ? level->startPos.Get() : nullptr;
    if (!start) {
        engine::Debug::LogError("GameManager: mission " + game_types::Name(type) + " has no level start; no bike placed");
        return;
    }
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    // Shared by the cases below, which differ in when they hide the HUD relative to it. It returns
    // false when no bike could be built, and the caller then leaves before the pickups are
    // destroyed. Unlike PlaceBike, it does not switch the traffic object on.
    auto place = [&] {
        engine::GameObject* bike = load.Result()->Instantiate();
        if (!bike) return false;
        // Dropped from a little above the start, so its body never begins inside the road.
        bike->transform().SetPositionAndRotation(start->transform().position() + engine::Vector3(0.0f, 0.5f, 0.0f),
                                                 start->transform().rotation());
        player = bike->GetComponent<TorquixBikeControllerPro>();
        // Held through the intro: the mission's start panel lets it go at GO.
        if (TorquixBikeControllerPro* p = player.Get()) p->StopBike();
        // Listeners run before BindBike, so they see player already set but traffic and minimap
        // not yet pointed at this bike.
        onBikePlaced.Invoke(bike);
        BindBike();
        return true;
    };
    switch (type) {
        case MissionType::RopeBank:
            if (!place()) return;
            // The first time, the police cut scene leads to the start panel instead.
            if (!missionBankManager || !missionBankManager->opensWithCutScene) MissionHud::ShowStartPanel();
            break;
        case MissionType::Shipper:
        case MissionType::Rada:
            if (!place()) return;
            if (hud)
                if (UIAfterCutScene* card = hud->uiAfterCutScene.Get()) card->Init(CutSceneType::MiniGame);
            if (hud) hud->OffGameUI();
            break;
        case MissionType::MegaRamp:
        case MissionType::ZigZag:
            if (hud) hud->OffGameUI();
            if (!place()) return;
            // The level's own timeline plays the intro, not the city's, so cutScenePlaying does
            // not report it. A level without one goes straight to its CutSceneDone.
            if (engine::PlayableDirector* intro = level->timeline.Get()) {
                intro->gameObject()->SetActive(true);
                intro->Play();
            } else {
                level->CutSceneDone();
            }
            break;
        // Types without a manager have already left at the missing start above.
        default: return;
    }
    // No pickups in a mission.
    if (engine::GameObject* items = collectItems.Get()) engine::Destroy(items);
    // With the reference cleared, later calls to SaveCity skip the pickups and save only the
    // record.
    collectItems.Reset();
    if (hud) {
        SetOn(hud->btnPause, false);
        SetOn(hud->vitrualCamera, false);
    }
}

// Expects the bike at its final position. The distance component is searched for in children too,
// inactive ones included, whereas BindBike looks only on the bike's own object.
void GameManager::PlaceBike(engine::GameObject* bike) {
    player = bike->GetComponent<TorquixBikeControllerPro>();
    // Being put at the door is no distance ridden.
    if (auto* distance = bike->GetComponentInChildren<BikeComponent>(true))
        distance->previousLoc = distance->transform().position();
    onBikePlaced.Invoke(bike);
    BindBike();
    // Switched on last, after BindBike has given the traffic system the player's transform and
    // body.
    SetOn(trafficComponent, true);
}

// Needs player to be set first and does nothing without it. It can be repeated for every new bike,
// because each step overwrites the previous target, and a system that is absent is skipped.
void GameManager::BindBike() {
    TorquixBikeControllerPro* bike = player.Get();
    if (!bike) return;
    // The bike was made at the origin and then moved here: that move is no distance ridden.
    if (auto* bc = bike->GetComponent<BikeComponent>()) bc->previousLoc = bike->transform().position();
    if (engine::GameObject* t = trafficComponent.Get())
        if (auto* traffic = t->GetComponent<engine::TrafficSystem>()) {
            traffic->SetPlayerTransform(&bike->transform());
            traffic->SetPlayerVehicle(bike->bikeReferences.BikeRb.Get());
        }
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) SetOn(hud->vitrualCamera, false);
    if (engine::Minimap* m = miniMap.Get()) m->SetFollowTarget(bike->bikeReferences.Rotator.Get());
}

// Replaces the bike with a newly built one of the type the player currently uses, at the old
// position and heading. Without a current bike it does nothing.
void GameManager::TurnCar(bool /*isGara*/) {
    TorquixBikeControllerPro* old = player.Get();
    if (!old) return;
    engine::GameObject* oldBike = old->gameObject();
    // Copied by value now, because the old bike is destroyed before the new one is built.
    const engine::Vector3 at = oldBike->transform().position();
    const engine::Quaternion heading = oldBike->transform().rotation();
    const std::string address =
        GameDataManager::MotorAddress(UserDataManager::Instance()->GetCurrentItemUserUse(ItemType::Car));
    // The crash leaves a loose bike and ragdolls in the scene: they go with the bike they came from.
    if (auto* ragdoll = oldBike->GetComponentInChildren<TorquixBP_Pro::RagdollActivator>(true)) {
        for (engine::GameObject* g : {ragdoll->bikeRagdollInstance.Get(), ragdoll->characterRagdollInstance(),
                                      ragdoll->girlRagdollInstance()})
            if (g) engine::Destroy(g);
    }
    engine::Destroy(oldBike);
    // Cleared before the build, so a failed one leaves player empty instead of pointing at the
    // destroyed bike.
    player.Reset();
    engine::GameObject* bike = engine::Templates::Instantiate(address);
    if (!bike) {
        engine::Debug::LogError("GameManager: the bike " + address + " could not be built again");
        return;
    }
    // Lifted by half a unit as at a mission start: a bike at height 2 comes back at 2.5 and drops
    // onto the road.
    bike->transform().SetPositionAndRotation(at + engine::Vector3(0.0f, 0.5f, 0.0f), heading);
    player = bike->GetComponent<TorquixBikeControllerPro>();
    onBikePlaced.Invoke(bike);
    BindBike();
    // The override belongs to the profile and the speed lines to the HUD, so neither goes away
    // with the old bike and both have to be turned off here.
    if (chromaticAberration) {
        chromaticAberration->active = false;
        if (UIGamePlayManager* hud = UIGamePlayManager::Instance())
            if (auto* lines = hud->speedEffect.Get()) lines->Stop();
    }
}

// Stopping the old routine first keeps a single countdown alive; calling this again starts the
// wait over from its full length.
void GameManager::StartCountTime() {
    StopRoutine(countDown);
    countDown = StartRoutine(CountTime());
}

engine::Routine GameManager::CountTime() {
    // The count includes 0, so a wait of 30 takes 31 one-second steps, and a negative wait takes
    // none. Real seconds keep it going while ShowUIRate holds the time scale at 0.
    for (int left = InterstitialWait(); left >= 0; --left) co_await engine::WaitRealSeconds{1.0f};
    // The handle is dropped before the panel opens, so a StartCountTime called from there does not
    // try to stop this routine while it is still finishing.
    countDown.Clear();
    // Set before any new countdown can begin, so the next InterstitialWait picks the next delay.
    // The routine does not repeat itself; another countdown needs a new StartCountTime.
    if (UIInstance* ui = Ui()) ui->isInterCityNext = true;
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    if (UIShowInterInCity* panel = hud ? hud->uIShowInterInCity.Get() : nullptr) {
        if (UIAnim* a = panel->GetComponent<UIAnim>()) a->Show();
        else panel->gameObject()->SetActive(true);
    }
}

// Playing is read from whether the director's object is on, which PlayCutScene and CutSceneDone
// switch. Turning that object on or off elsewhere would change the answer.
bool GameManager::cutScenePlaying() const {
    engine::PlayableDirector* t = timeline.Get();
    return t && t->gameObject()->activeSelf();
}

void GameManager::PlayCutScene(CutSceneType type) {
    // Stored first because CutSceneDone reads it to choose the card, and may be called from this
    // very method when there is no director.
    cutSceneType = type;
    if (SoundControl* s = SoundControl::Instance()) s->PlayShot(s->CameraFlash);
    engine::PlayableDirector* director = timeline.Get();
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    switch (type) {
        case CutSceneType::DemoCarFirstOpen:
            if (director) director->playableAsset = playableDemoCar;
            // Recorded when the scene starts, not when it ends, so a cut scene broken off midway
            // still counts as seen. The dock scene below does the same.
            PlayerPreb::SetFirstTimeOpenGame(1);
            if (hud) hud->OffGameUI();
            break;
        case CutSceneType::Dock:
            if (director) director->playableAsset = playableDock;
            PlayerPreb::SetFirstTimeDock(1);
            if (hud) hud->OffGameUI();
            break;
        case CutSceneType::PoliceWanted:
            // The card destroys the actors when it is closed.
            if (engine::GameObject* old = policeCutscene.Get()) engine::Destroy(old);
            policeCutscene = engine::Templates::Instantiate(policeCutsceneTemplate);
            if (director) director->playableAsset = playableWanted;
            break;
        default: break;
    }
    // Without a director there is nothing to wait for, so the scene counts as finished at once and
    // its card still follows.
    if (!director) {
        CutSceneDone();
        return;
    }
    director->gameObject()->SetActive(true);
    director->Play();
}

// Ends the city cut scene and opens the card for its type, behind a fade to black when the black
// layer exists and directly when it does not.
void GameManager::CutSceneDone() {
    if (engine::PlayableDirector* director = timeline.Get()) {
        director->Stop();
        director->gameObject()->SetActive(false);
    }
    if (SoundControl* s = SoundControl::Instance()) s->PlayShot(s->CameraFlash);
    UIInstance* ui = Ui();
    engine::Image* black = ui ? ui->layerBlack.Get() : nullptr;
    // Copied because the card opens only after the fade, and a PlayCutScene in between would
    // overwrite the member.
    const CutSceneType type = cutSceneType;
    auto card = [type] {
        // Looked up when the card is due, not when the fade starts, since the HUD may have gone in
        // those 0.3 seconds.
        UIGamePlayManager* hud = UIGamePlayManager::Instance();
        if (!hud) return;
        if (UIAfterCutScene* c = hud->uiAfterCutScene.Get()) c->Init(type);
        SetOn(hud->uiCutScene, false);
    };
    if (!black) {
        card();
        return;
    }
    black->gameObject()->SetActive(true);
    engine::Ref<engine::Image> ref(black);
    // The card is opened only once the screen is fully black, so the switch from cut scene to HUD
    // is not seen.
    engine::DOFade(black, 1.0f, 0.3f)->OnComplete([ref, card] {
        UIGamePlayManager::ClearBlackLayer(ref.Get(), 0.2f);
        card();
    });
}

// Restarts the police delay from the beginning when one is already running. The routine comes from
// the meter but runs on this controller, which is why it is stopped through countDownWanted here.
void GameManager::StartCountWanted() {
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    WantedStars* meter = hud ? hud->wantedStars.Get() : nullptr;
    if (!meter) return;
    StopRoutine(countDownWanted);
    countDownWanted = StartRoutine(meter->PoliceCarOnDelay());
}

void GameManager::OnDisable() {
    SaveCity();
    StopRoutine(countDown);
}

// Saves on both pausing and resuming, as the flag is ignored.
void GameManager::OnApplicationPause(bool /*paused*/) { SaveCity(); }

void GameManager::SaveCity() {
    if (!UserDataManager::HasInstance()) return;
    // Inactive pickups are included, so one whose object is switched off still writes its
    // cooldown. This has to come before SaveData, which would otherwise store the older values.
    if (engine::GameObject* items = collectItems.Get())
        for (CollectItem* item : items->GetComponentsInChildren<CollectItem>(true)) item->SaveTime();
    UserDataManager::Instance()->SaveData();
}

// Letters are tracked by their index in the word, not by the letter itself, so a word with the
// same letter twice keeps the two apart.
void GameManager::SpawnLetterItem() {
    const int wordNumber = PlayerPreb::WordNumber();
    const auto& words = GameDataManager::Instance()->letterData.words;
    // The word number can run past the list: with 5 words, 4 is the last valid number and 5 places
    // nothing.
    if (wordNumber < 0 || wordNumber >= static_cast<int>(words.size())) {
        engine::Debug::LogWarning("GameManager: word " + std::to_string(wordNumber) + " is not in the word list (" +
                                  std::to_string(words.size()) + " words); no letters placed");
        return;
    }
    const auto& letters = words[static_cast<size_t>(wordNumber)].letter;
    SpawManager* spawns = spawManager.Get();
    const size_t positions = spawns ? spawns->wordPos.size() : 0;
    for (size_t i = 0; i < letters.size(); ++i) {
        const float collected = PlayerPreb::GetLetterPos(static_cast<int>(i));
        // Compared exactly: 1 means collected, 0 means not collected, and a value such as 0.5 is
        // logged and the letter is placed anyway.
        if (collected == 1.0f) continue;
        if (collected != 0.0f)
            engine::Debug::LogWarning("GameManager: LetterPos" + std::to_string(i) + " holds " +
                                      std::to_string(collected) + "; read as not collected");
        if (positions == 0) {
            engine::Debug::LogWarning("GameManager: the city has no letter positions; letter " +
                                      game_types::Name(letters[i]) + " left out");
            continue;
        }
        size_t slot = i;
        // With 4 positions, the letter at index 4 goes to 4 % 4 = 0 and shares that spot with the
        // first letter.
        if (slot >= positions) {
            // Share a position rather than lose the letter: the word must stay completable.
            slot = i % positions;
            engine::Debug::LogWarning("GameManager: no letter position " + std::to_string(i) + " (" +
                                      std::to_string(positions) + " placed); letter " +
                                      game_types::Name(letters[i]) + " placed at " + std::to_string(slot));
        }
        engine::GameObject* at = spawns->wordPos[slot].Get();
        if (!at) continue;
        engine::GameObject* letter = engine::Templates::Instantiate(itemLetter, at);
        if (!letter) continue;
        letter->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        if (auto* item = letter->GetComponent<ItemLetter>()) item->Init(letters[i]);
    }
}

// Called a second after Start through Invoke. The popup is shown first, and only when it is really
// up are the HUD hidden, time frozen and the offer marked as made. The time scale stays at 0 when
// this returns, so closing the popup has to go with restoring it.
void GameManager::ShowUIRate() {
    UIInstance* ui = UIInstance::Instance();
    UIRate* rate = ui ? ui->uIRate.Get() : nullptr;
    if (!rate) return;
    Panels::Show(rate);
    // Refused (another popup is open or coming in): the ride is not frozen under no popup, and
    // the rate popup is still owed for a later visit.
    if (!Panels::IsShown(rate)) return;
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) hud->OffGameUI();
    engine::Time::SetTimeScale(0.0f);
    PlayerPreb::SetShowUIRate(true);
}

void GameManager::SpawnGirlPos() {
    SpawManager* spawns = spawManager.Get();
    GirlSpawn* placer = spawns ? spawns->girlPos.Get() : nullptr;
    if (!placer) {
        engine::Debug::LogWarning("GameManager: the city has no girl placer");
        return;
    }
    // A second request during the search starts no second loop. Once the loop has ended, a new
    // call starts it again.
    if (girlLoop.IsRunning()) return;
    girlLoop = StartRoutine(placer->SpawnLoop());
}

// The two halves are independent: the guide path is stopped even when there is no placer, and the
// placer is switched off even when there is no bike.
void GameManager::OffGirlPos() {
    if (SpawManager* spawns = spawManager.Get())
        if (GirlSpawn* placer = spawns->girlPos.Get()) placer->gameObject()->SetActive(false);
    if (TorquixBikeControllerPro* bike = player.Get())
        if (auto* bc = bike->GetComponent<BikeComponent>()) bc->StopPath();
}
