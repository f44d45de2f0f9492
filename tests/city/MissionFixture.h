#pragma once
// A mission in "BigCity" with the game's content, stepped headless on the manual clock: the
// test sets the mission and its level as the offer would, loads the city and waits for the bike.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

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
#include "platform/ui/Screen.h"
#include "screens/UIInstance.h"
#include "support/DataTestWorld.h"

class MissionFixture : public ::testing::Test {
protected:
    MissionFixture() {
        RegisterAllContent();
        previousRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(MOTOMETRO_SOURCE_DATA_DIR);
        engine::Screen::SetResolution(1280, 720);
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
