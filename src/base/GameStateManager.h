/*
 * Offers the state as static functions, so callers need no reference to the component, while the
 * values themselves live in the one instance that Awake registers. Code follows changes by
 * subscribing to the event or by polling CurrentState, Last and Data.
 */
#pragma once
// The one global game state, the state before it and a payload; every change is announced.
#include <any>

#include "base/GameState.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class GameStateManager : public engine::Component {
public:
    using StateEvent = engine::Event<GameState, GameState, const std::any&>;

    static constexpr const char* kMissingManager =
        "GameStateManager could not find the GameStateManager object. Please ensure you have added the "
        "Base/GameStateManager Prefab to your scene.";

    static GameState CurrentState();
    static GameState Last();
    // Refers to the live manager's own field, so a later transition changes what the reference
    // shows; copy it to keep a payload.
    static const std::any& Data();
    // Arguments are the new state, the previous one and the payload. Being static, it can be
    // subscribed to before a manager exists, and subscribers must remove themselves before they
    // are destroyed.
    static StateEvent OnGameStateChanged;
    static bool HasManager();

    static void Main(bool force = false, std::any data = {});
    static void Load(std::any data = {});
    static void Init(std::any data = {});
    static void Ready(std::any data = {});
    static void Play(std::any data = {});
    static void Pause();
    static void Restart(std::any data = {});
    static void Revice(bool isCheckpoint, std::any data = {});
    static void WaitGameOver(std::any data = {});
    static void GameOver(std::any data = {});
    static void WaitComplete(std::any data = {});
    static void Complete(std::any data = {});
    static void Next(std::any data = {});
    static void Shop(std::any data = {});
    static void Other(std::any data = {});

    // For wired controls.
    void SetMain(bool force) { Main(force); }
    // Passes no payload, so it clears what Data() held, as do the other setters here except
    // SetReady.
    void SetLoad() { Load(); }
    void SetInit() { Init(); }
    void SetReady(std::any data) { Ready(std::move(data)); }
    void SetPlay() { Play(); }
    void SetRestart() { Restart(); }
    void SetRevice(bool isCheckpoint) { Revice(isCheckpoint); }
    void SetGameOver() { GameOver(); }
    void SetComplete() { Complete(); }

    void Awake() override;

private:
    static GameStateManager* Live();
    static GameStateManager& Require();
    static void SetCurrentState(GameState state);
    static void Transition(GameState state, std::any data);

    GameState last = GameState::None;
    GameState current = GameState::None;
    std::any data;
    // Shared by all the static functions and set only in Awake.
    inline static engine::Ref<GameStateManager> instance_;
};
