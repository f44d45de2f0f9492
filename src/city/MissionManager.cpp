/*
 * Starts a mission, runs its clock and opens the result screen. Each mission's Start runs the
 * shared Start, then BuildLevel, then LogStart, in that order because the log reports a level that
 * BuildLevel may have reset; the bank mission adds its cut scene and police cars. StartCountTime
 * runs CountTime until the limit is used up, and EndTime then decides: a loss by default, a win
 * for the bank mission. Current finds the manager that belongs to UIInstance's currentMission.
 */
#include "city/MissionManager.h"

#include <cstdio>
#include <string>

#include "analytics/FirebaseEvent.h"
#include "analytics/FirebaseManager.h"
#include "city/GameManager.h"
#include "city/LevelManager.h"
#include "city/UIGamePlayManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/city/CarController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/UICrash.h"
#include "screens/UIFail.h"
#include "screens/UIInstance.h"
#include "screens/UIRadaMission.h"
#include "screens/UIStartMission.h"
#include "screens/UIWin.h"

using Vantorix::Base::Firebase::FirebaseManager;
using Vantorix::Base::Firebase::EventParameters;

namespace {

void SetOn(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}

// Points into GameDataManager's own data, so the caller must not free it; null means the type has
// no level list.
const std::vector<Level>* LevelList(MissionType type) {
    const GameLevelData& d = GameDataManager::Instance()->gameLevelData;
    switch (type) {
        case MissionType::RopeBank: return &d.ropeBankLevel;
        case MissionType::Shipper: return &d.shipperLevel;
        case MissionType::Rada: return &d.radaLevel;
        case MissionType::MegaRamp: return &d.megaRampLevel;
        case MissionType::ZigZag: return &d.zigzagLevel;
        default: return nullptr;
    }
}

}  // namespace

// ---- names ---------------------------------------------------------------------------------

int MissionManager::LevelResetAt(MissionType type) { return type == MissionType::MegaRamp ? 30 : 10; }

const char* MissionManager::MissionValue(MissionType type) {
    switch (type) {
        case MissionType::RopeBank: return FirebaseEvent::VALUE_MISSION_ROPEBANK;
        case MissionType::Shipper: return FirebaseEvent::VALUE_MISSION_SHIP;
        case MissionType::Rada: return FirebaseEvent::VALUE_MISSION_RADA;
        case MissionType::MegaRamp: return FirebaseEvent::VALUE_MISSION_MEGARAMP;
        case MissionType::ZigZag: return FirebaseEvent::VALUE_MISSION_ZIGZAG;
        default: return "";
    }
}

const char* MissionManager::StartEvent(MissionType type) {
    switch (type) {
        case MissionType::RopeBank: return FirebaseEvent::LEVEL_ROPEBANK_START;
        case MissionType::Shipper: return FirebaseEvent::LEVEL_SHIP_START;
        case MissionType::Rada: return FirebaseEvent::LEVEL_RADA_START;
        case MissionType::MegaRamp: return FirebaseEvent::LEVEL_MEGARAMP_START;
        case MissionType::ZigZag: return FirebaseEvent::LEVEL_ZIGZAG_START;
        default: return "";
    }
}

// A count of 75 gives "00:01:15". The hours stay 00 and the minutes run past 59, so 3600 gives
// "00:60:00".
std::string MissionManager::TimeText(int count) {
    // The last tick stores -1, but the clock stops at zero.
    const int shown = count < 0 ? 0 : count;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", 0, shown / 60, shown % 60);
    return buf;
}

// Null when currentMission is none of the five, or while GameManager or UIInstance is absent, so
// callers must check the result.
MissionManager* MissionManager::Current() {
    GameManager* gm = GameManager::Instance();
    UIInstance* ui = UIInstance::Instance();
    if (!gm || !ui) return nullptr;
    switch (ui->currentMission) {
        case MissionType::RopeBank: return gm->missionBankManager.Get();
        case MissionType::Shipper: return gm->missionShipperManager.Get();
        case MissionType::Rada: return gm->missionCheckPointManager.Get();
        case MissionType::MegaRamp: return gm->missionMegaRampManager.Get();
        case MissionType::ZigZag: return gm->missionZigZagManager.Get();
        default: return nullptr;
    }
}

// ---- start ---------------------------------------------------------------------------------

void MissionManager::Start() {
    // The session number becomes part of the event's name, so it is capped: once 10 is stored,
    // nothing more is sent or counted.
    const int session = PlayerPreb::PlayerSession();
    if (session > 9) return;
    FirebaseManager::Instance()->LogEvent(std::string(FirebaseEvent::PLAY_START_COUNT) + std::to_string(session),
                                          EventParameters{{FirebaseEvent::PARAM_MISSION, std::string(MissionValue(missionType()))}});
    PlayerPreb::SetPlayerSession(session + 1);
}

bool MissionManager::BuildLevel() {
    const MissionType type = missionType();
    UserDataManager* user = UserDataManager::Instance();
    int level = user->GetMissionLevel(type);
    // The stored level is tested twice. At the reset mark it wraps as normal play: 10, or 30 for
    // the mega ramp, becomes 0. Then the real list decides: with six levels a stored 7 passes the
    // first test and is caught by the second.
    if (level >= LevelResetAt(type)) {
        level = 0;
        user->SetMissionLevel(type, 0);
    }
    const std::vector<Level>* list = LevelList(type);
    const int count = list ? static_cast<int>(list->size()) : 0;
    if (level < 0 || level >= count) {
        // A damaged save or a short list: the first level rather than no mission.
        engine::Debug::LogWarning("MissionManager: " + game_types::Name(type) + " level " + std::to_string(level) +
                                  " is not in the list of " + std::to_string(count) + "; level 0 is played");
        level = 0;
        user->SetMissionLevel(type, 0);
    }
    // Falling back to level 0 helps only if the list has an entry, so an empty list must stop
    // here, before it is indexed.
    if (count == 0) {
        engine::Debug::LogError("MissionManager: no " + game_types::Name(type) + " levels; the mission cannot start");
        return false;
    }
    const std::string& address = (*list)[static_cast<size_t>(level)].level;
    engine::GameObject* root = engine::Templates::Instantiate(address);
    LevelManager* lm = root ? root->GetComponent<LevelManager>() : nullptr;
    if (!lm) {
        engine::Debug::LogError("MissionManager: the level " + address + " could not be built; the mission cannot start");
        // Without a LevelManager the object has no start, finish or checkpoints to offer, so it is
        // removed rather than left standing in the scene.
        if (root) engine::Destroy(root);
        return false;
    }
    levelManager = lm;
    // The GameManager may be gone by the time the load ends; the reference then comes back empty
    // and nothing is spawned.
    engine::Ref<GameManager> gm(GameManager::Instance());
    motorLoad_ = GameDataManager::Instance()->LoadMotor(
        [gm](GameDataManager::MotorLoad& load) {
            if (GameManager* g = gm.Get()) g->SpawnCarInMission(load);
        },
        user->GetCurrentItemUserUse(ItemType::Car), this);
    return true;
}

void MissionManager::LogStart() {
    const MissionType type = missionType();
    FirebaseManager* fb = FirebaseManager::Instance();
    fb->LogEvent(FirebaseEvent::SCREEN_MISSION, EventParameters{{FirebaseEvent::PARAM_MISSION, std::string(MissionValue(type))}});
    // The level sent counts from 0 and is read after BuildLevel's resets, so a stored level that
    // wrapped is reported as 0.
    fb->LogEvent(StartEvent(type), EventParameters{{FirebaseEvent::PARAM_LEVEL,
                                                    std::to_string(UserDataManager::Instance()->GetMissionLevel(type))}});
}

void MissionShipperManager::Start() {
    MissionManager::Start();
    BuildLevel();
    LogStart();
}

void MissionCheckPointManager::Start() {
    MissionManager::Start();
    BuildLevel();
    LogStart();
}

void MissionMegaRampManager::Start() {
    MissionManager::Start();
    BuildLevel();
    LogStart();
}

void MissionZigZagManager::Start() {
    MissionManager::Start();
    BuildLevel();
    LogStart();
}

void MissionBankManager::Start() {
    MissionManager::Start();
    // The flag is read before PlayCutSceneWanted, which sets FirstWanted to 1 at once when there
    // is no black layer; read afterwards, it could miss the first ride.
    opensWithCutScene = PlayerPreb::FirstWanted() == 0;
    if (opensWithCutScene) PlayCutSceneWanted();
    // Police cars stand on the level's spawn points, so they are placed only when a level was
    // really built.
    if (BuildLevel()) SpawnPolice();
    LogStart();
}

// ---- countdown -----------------------------------------------------------------------------

void MissionManager::StartCountTime() {
    // A second start would run two clocks against one limit.
    EndCountTime();
    countDown = StartRoutine(CountTime());
}

void MissionManager::EndCountTime() {
    if (countDown) StopRoutine(countDown);
}

// CountTime uses this manager's fields after each wait without checking that it still exists, so
// the clock must not run on once the manager is disabled.
void MissionManager::OnDisable() { EndCountTime(); }

engine::Routine MissionManager::CountTime() {
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    if (hud) SetOn(hud->time, true);
    int count = time;
    auto write = [&count] {
        UIGamePlayManager* h = UIGamePlayManager::Instance();
        if (engine::Text* t = h ? h->txtTime.Get() : nullptr) t->SetText(TimeText(count));
    };
    write();
    // Zero stays on show for a full tick before the clock ends: a limit of 3 shows 3, 2, 1, 0 and
    // ends after four waits with count at -1. coutTime receives that -1 too.
    while (count >= 0) {
        co_await engine::WaitSeconds{oneSecondtime};
        --count;
        if (UIInstance* ui = UIInstance::Instance()) ui->coutTime = static_cast<float>(count);
        write();
    }
    // EndTime opens a result screen, and something that follows from it may call EndCountTime;
    // with the handle cleared, that cannot stop the routine it is running in.
    countDown.Clear();
    EndTime();
}

void MissionManager::EndTime() { MissionResults::Fail(LoseReason::TimeOut); }

// Holding out until the clock ends is the goal here. The chase panel is optional: the win is
// reported with or without it.
void MissionBankManager::EndTime() {
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    if (UICopChase* chase = hud ? hud->uiCopChase.Get() : nullptr) chase->Init(UIFeeling::CopChase);
    MissionResults::Win();
}

// ---- the robber's police -------------------------------------------------------------------

void MissionBankManager::SpawnPolice() {
    LevelManager* lm = levelManager.Get();
    if (!lm) return;
    for (auto& point : lm->spawnAICar) {
        engine::GameObject* at = point.Get();
        if (!at) continue;
        engine::GameObject* car = engine::Templates::Instantiate(policeAICar);
        if (!car) {
            engine::Debug::LogError("MissionBankManager: no police car template " + policeAICar);
            // All points share one template, so the next would fail as well; returning logs the
            // error once instead of once per point.
            return;
        }
        car->transform().SetPositionAndRotation(at->transform().position(), at->transform().rotation());
        // The cars are remembered so that StartAiCar and StopAICar can reach them later; their
        // engines are not started here.
        carAiList.emplace_back(car);
    }
}

void MissionBankManager::StartAiCar() {
    // A car destroyed since it was spawned, or one without a CarController, is passed over.
    for (auto& c : carAiList)
        if (engine::GameObject* car = c.Get())
            if (auto* controller = car->GetComponent<engine::CarController>()) controller->StartEngine();
}

void MissionBankManager::StopAICar() {
    for (auto& c : carAiList)
        if (engine::GameObject* car = c.Get())
            if (auto* controller = car->GetComponent<engine::CarController>()) controller->KillEngine();
}

void MissionBankManager::PlayCutSceneWanted() {
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) hud->OffGameUI();
    UIInstance* ui = UIInstance::Instance();
    engine::Image* black = ui ? ui->layerBlack.Get() : nullptr;
    auto play = [] {
        // The scene counts as seen only when the screen is black: leaving during the 2 s fade
        // keeps FirstWanted at 0, and the next bank mission opens with it again.
        PlayerPreb::SetFirstWanted(1);
        UIInstance* root = UIInstance::Instance();
        UIGamePlayManager::ClearBlackLayer(root ? root->layerBlack.Get() : nullptr, 0.4f);
        if (GameManager* gm = GameManager::Instance()) gm->PlayCutScene(CutSceneType::PoliceWanted);
    };
    if (!black) {
        play();
        return;
    }
    // LevelManager::CutSceneDone switches this layer off once it has cleared it, so it must be
    // active again before it can darken the screen.
    black->gameObject()->SetActive(true);
    engine::DOFade(black, 1.0f, 2.0f)->OnComplete(play);
}

// ---- result screens ------------------------------------------------------------------------

namespace MissionResults {

// Without a UIInstance or its win screen, the log line is the only trace of the result.
void Win() {
    engine::Debug::Log("MissionManager: the mission is won");
    UIInstance* ui = UIInstance::Instance();
    if (UIWin* screen = ui ? ui->uiWin2.Get() : nullptr) screen->Init();
}

// The log gives the reason as its LoseReason number; the screen receives the value itself.
void Fail(LoseReason reason) {
    engine::Debug::Log("MissionManager: the mission failed (" + std::to_string(static_cast<int>(reason)) + ")");
    UIInstance* ui = UIInstance::Instance();
    if (UIFail* screen = ui ? ui->uiFail.Get() : nullptr) screen->Init(reason);
}

}  // namespace MissionResults

namespace MissionHud {

void RadaPlus() {
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    if (UIRadaMission* panel = hud ? hud->uiRadaMission.Get() : nullptr) panel->Plus();
}

// A missing HUD or panel is passed over silently, so a caller need not check for either first.
void ShowStartPanel() {
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    if (UIStartMission* start = hud ? hud->uIStartMission.Get() : nullptr) start->gameObject()->SetActive(true);
}

}  // namespace MissionHud
