/*
 * Builds the persistent managers and interface, then uses saved player data to choose the next
 * scene and start the daily goal's clock once.
 */
#include "content/BootScene.h"

#include "base/GameStateManager.h"
#include "content/ui/UIRootBuilder.h"
#include "data/DateText.h"
#include "data/PlayerPreb.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "screens/UILoading.h"

void Load::Start() {
    const char* next = PlayerPreb::FirstTimeOpenGame() != 0 ? "BigCity" : "Garage";
    if (UILoading* loading = UILoading::Current()) loading->LoadScence(next);
    // The flag is stored with the time, so later starts keep the first timestamp.
    if (PlayerPreb::StartCountTimeDailyGoal() == 0) {
        PlayerPreb::SetTimeDailyGoal(DateText::Format(DateText::Now()));
        PlayerPreb::SetStartCountTimeDailyGoal(1);
    }
    // The log stays on: bad data, refusals and the start-up lines a maintainer reads must reach
    // the console.
}

// BuildUIRoot comes before Load so the loading screen can exist when Start looks for it.
void RegisterBootScene() {
    engine::SceneManager::Register("Boot", [] {
        engine::GameObject::Create("GameStateManager")->AddComponent<GameStateManager>();
        BuildUIRoot();
        engine::GameObject::Create("Load")->AddComponent<Load>();
    });
}
