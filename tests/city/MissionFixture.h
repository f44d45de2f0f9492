#pragma once
// A mission in "BigCity" with the game's content, stepped headless on the manual clock: the
// test sets the mission and its level as the offer would, loads the city and waits for the bike.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "analytics/FirebaseManager.h"
#include "bike/TorquixBikeControllerPro.h"
#include "city/GameManager.h"
#include "city/LevelManager.h"
#include "city/MissionManager.h"
#include "city/UIGamePlayManager.h"
#include "content/BigCityScene.h"
#include "content/Content.h"
#include "content/ui/UIRootBuilder.h"
#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/assets/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/time/Time.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/ui/Screen.h"
#include "screens/UIInstance.h"
#include "screens/UIStartMission.h"
#include "support/DataTestWorld.h"

class MissionFixture : public ::testing::Test {
protected:
    MissionFixture() {
        RegisterAllContent();
        previousRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(MOTOMETRO_SOURCE_DATA_DIR);
        engine::Screen::SetResolution(1280, 720);
        // The same traffic and the same ride whatever ran before in this process.
        engine::Random::InitState(7);
        engine::Time::SetTimeScale(1.0f);
        engine::Input::ReleaseAll();
    }
    ~MissionFixture() override {
        engine::Resources::SetRoot(previousRoot_);
        engine::Screen::SetResolution(1080, 1920);
    }
    // Starts `type` at `level` as a returning player; `wanted` false plays the police cut
    // scene of a first robber mission.
    void StartMission(MissionType type, int level = 0, bool waitForBike = true, bool wanted = true) {
        UserDataManager::Instance();
        GameDataManager::Instance();
        PlayerPreb::SetFirstTimeOpenGame(1);
        PlayerPreb::SetFirstTimeTryCar(1);
        PlayerPreb::SetFirstWanted(wanted ? 1 : 0);
        UserDataManager::Instance()->SetMissionLevel(type, level);
        BuildUIRoot()->currentMission = type;
        ASSERT_TRUE(tw.LoadScene("BigCity"));
        gm = GameManager::Instance();
        hud = UIGamePlayManager::Instance();
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(hud, nullptr);
        manager = gm->MissionManagerOf(type);
        ASSERT_NE(manager, nullptr);
        if (!waitForBike) return;
        ASSERT_TRUE(tw.StepUntil([&] { return gm->player.Get() != nullptr; }, 30));
        bike = gm->player.Get();
    }
    // Starts the analytics manager so the mission's events reach the SDK's journal.
    bool StartAnalytics() {
        auto* fm = Vantorix::Base::Firebase::FirebaseManager::Instance();
        fm->StartRoutine(fm->DoInit());
        return tw.StepUntil([fm] { return fm->Status() == Vantorix::Base::Firebase::FirebaseStatus::Initialized; }, 600);
    }
    std::vector<engine::AnalyticsEvent> Events(const std::string& name) const {
        std::vector<engine::AnalyticsEvent> out;
        for (auto& e : engine::AnalyticsSdk::Get().Events())
            if (e.name == name) out.push_back(e);
        return out;
    }
    static std::string Param(const engine::AnalyticsEvent& e, const std::string& name) {
        for (auto& p : e.params)
            if (p.name == name) {
                if (auto* s = std::get_if<std::string>(&p.value)) return *s;
                if (auto* i = std::get_if<std::int64_t>(&p.value)) return std::to_string(*i);
            }
        return "<none>";
    }
    // How many times the win and the fail screen were asked to open.
    size_t Wins() { return tw.log().Count("MissionManager: the mission is won"); }
    size_t Fails(int reason) {
        return tw.log().Count("MissionManager: the mission failed (" + std::to_string(reason) + ")");
    }
    // Puts the bike at a point (and stops it), then runs two physics steps so triggers see it.
    void Teleport(const engine::Vector3& at) {
        bike->transform().SetPosition(at);
        tw.StepFrames(3);
    }
    // The intro runs its course and the 3-2-1-GO start panel starts the mission.
    bool WaitForStart() {
        auto* panel = hud->uIStartMission.Get();
        if (!panel) return false;
        const bool shown = tw.StepUntil([&] { return panel->gameObject()->activeSelf(); }, 20 * 20, 0.05);
        return shown && tw.StepUntil([&] { return !panel->gameObject()->activeSelf(); }, 10 * 20, 0.05);
    }
    LevelManager* Level() { return manager ? manager->levelManager.Get() : nullptr; }
    void Seconds(double s) { tw.StepSeconds(s, 0.05); }
    static bool On(const engine::GameObject* g) { return g && g->activeInHierarchy(); }

    testing_support::DataTestWorld tw;
    GameManager* gm = nullptr;
    UIGamePlayManager* hud = nullptr;
    MissionManager* manager = nullptr;
    TorquixBP_Pro::TorquixBikeControllerPro* bike = nullptr;

private:
    std::filesystem::path previousRoot_;
};
