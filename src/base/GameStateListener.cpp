/*
 * Connects components to the state manager's static event from Awake until OnDestroy, not from
 * enable to disable, so a disabled component still hears changes and decides for itself whether to
 * act.
 */
#include "base/GameStateListener.h"

#include "base/GameStateManager.h"
#include "platform/core/Log.h"

void GameStateListener::Awake() { GameStateManager::OnGameStateChanged.Subscribe(this, &GameStateListener::OnGameStateChanged); }

void GameStateListener::OnDestroy() {
    GameStateManager::OnGameStateChanged.Unsubscribe(this, &GameStateListener::OnGameStateChanged);
}

void GameStateListener::OnGameStateChanged(GameState current, GameState, const std::any&) {
    // While disabled, the actions run only if listeningOnDisable is set.
    if ((isActive || listeningOnDisable) && current == state && !onStateChanged.Empty()) onStateChanged.Invoke();
}

void GameStateListeners::Awake() {
    GameStateManager::OnGameStateChanged.Subscribe(this, &GameStateListeners::OnGameStateChanged);
}

void GameStateListeners::OnDestroy() {
    GameStateManager::OnGameStateChanged.Unsubscribe(this, &GameStateListeners::OnGameStateChanged);
}

void GameStateListeners::OnEnable() {
    // Catches up with a state entered earlier. Without a manager the state is None, so an entry
    // for None would run.
    if (actionOnEnable) Action(GameStateManager::CurrentState());
}

void GameStateListeners::OnGameStateChanged(GameState current, GameState, const std::any&) {
    engine::Debug::Log(name() + " " + ToString(current));
    Action(current);
}

void GameStateListeners::Action(GameState gameState) {
    for (auto& e : events) {
        if (e.state != gameState) continue;
        // The first match ends the search even when it has no actions, so a later entry for the
        // same state is not tried.
        if (e.action.Empty()) return;
        engine::Debug::Log(name() + " " + e.name() + " " + e.action.ToString());
        e.action.Invoke();
        return;
    }
}
