/*
 * Registers a minimal boot scene whose loader component requests the next scene from Start, after
 * the builder has created both objects.
 */
#include "content/TempBootScene.h"

#include "base/GameStateManager.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace {
class TempBootLoader : public engine::Component {
protected:
    void Start() override { engine::SceneManager::LoadScene("Garage"); }
};
}  // namespace

void RegisterTempBootScene() {
    engine::SceneManager::Register("TempBoot", [] {
        engine::GameObject::Create("GameStateManager")->AddComponent<GameStateManager>();
        engine::GameObject::Create("TempBootLoader")->AddComponent<TempBootLoader>();
    });
    // Checked once, at this call, so a real scene must be registered earlier to be seen here.
    if (!engine::SceneManager::IsRegistered("Garage")) engine::SceneManager::Register("Garage", [] {});
}
