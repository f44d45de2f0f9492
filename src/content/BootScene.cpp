#include "content/BootScene.h"

#include "base/GameStateManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

void RegisterBootScene() {
    engine::SceneManager::Register("Boot", [] {
        engine::GameObject::Create("GameStateManager")->AddComponent<GameStateManager>();
    });
}
