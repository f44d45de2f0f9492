#pragma once
// Components that turn entries into a game state into wired actions.
#include <any>
#include <string>
#include <vector>

#include "base/GameState.h"
#include "platform/core/ActionList.h"
#include "platform/core/Component.h"

// Base-layer listener: runs its actions on entering one state.
class GameStateListener : public engine::Component {
public:
    GameState state = GameState::None;
    engine::ActionList onStateChanged;
    bool listeningOnDisable = true;

    void Awake() override;
    void OnEnable() override { isActive = true; }
    void OnDisable() override { isActive = false; }
    void OnDestroy() override;

private:
    void OnGameStateChanged(GameState current, GameState last, const std::any& data);
    bool isActive = false;
};

struct GameStateEvent {
    GameState state = GameState::None;
    engine::ActionList action;
    std::string name() const { return ToString(state); }
};

// The game's listener: a list of (state, actions); the first entry for a state wins.
class GameStateListeners : public engine::Component {
public:
    bool actionOnEnable = false;
    std::vector<GameStateEvent> events;

    void Action(GameState gameState);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnGameStateChanged(GameState current, GameState last, const std::any& data);
};
