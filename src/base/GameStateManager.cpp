/*
 * Runs the state machine behind static calls that act on one live manager. A named call such as
 * Play goes through Transition, which stores the payload, and then SetCurrentState, which shifts
 * current into last, logs and raises the event. Reads without a manager give None or an empty
 * payload, while transitions that carry a payload throw.
 */
#include "base/GameStateManager.h"

#include <stdexcept>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

GameStateManager::StateEvent GameStateManager::OnGameStateChanged;

GameStateManager* GameStateManager::Live() { return instance_.Get(); }
bool GameStateManager::HasManager() { return Live() != nullptr; }

GameStateManager& GameStateManager::Require() {
    auto* m = Live();
    if (!m) throw std::runtime_error(kMissingManager);
    return *m;
}

void GameStateManager::Awake() {
    // The first manager stays: a second one, for instance from a newly loaded scene, destroys its
    // own object and leaves the state untouched.
    if (auto* live = Live(); live && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance_ = this;
    engine::DontDestroyOnLoad(gameObject());
}

GameState GameStateManager::CurrentState() {
    auto* m = Live();
    return m ? m->current : GameState::None;
}

GameState GameStateManager::Last() {
    auto* m = Live();
    return m ? m->last : GameState::None;
}

const std::any& GameStateManager::Data() {
    // Gives the returned reference something to refer to when there is no manager.
    static const std::any empty;
    auto* m = Live();
    return m ? m->data : empty;
}

void GameStateManager::SetCurrentState(GameState state) {
    auto* m = Live();
    // Entering the current state again is no change: last stays as it was and nobody is told.
    if (!m || state == m->current) return;
    m->last = m->current;
    m->current = state;
    engine::Debug::Log(std::string("StateChanged: ") + ToString(m->last) + " --> " + ToString(m->current));
    if (!OnGameStateChanged.Empty()) {
        // Copies: a nested transition may change the manager's fields during the raise.
        GameState current = m->current;
        GameState last = m->last;
        std::any data = m->data;
        OnGameStateChanged.Invoke(current, last, data);
    }
}

void GameStateManager::Transition(GameState state, std::any data) {
    auto& m = Require();
    // Stored before the state changes so that listeners receive the new payload. It is replaced
    // even if the state stays the same: Play(x) during Play updates Data() without an event.
    m.data = std::move(data);
    SetCurrentState(state);
}

void GameStateManager::Main(bool force, std::any data) {
    Require();
    // Passing through None makes Main count as a change even from Main. Listeners then hear Main
    // to None, still with the old payload, and None to Main with the new one; Last() ends as None.
    if (force) SetCurrentState(GameState::None);
    Transition(GameState::Main, std::move(data));
}

void GameStateManager::Load(std::any d) { Transition(GameState::Load, std::move(d)); }
void GameStateManager::Init(std::any d) { Transition(GameState::Init, std::move(d)); }
void GameStateManager::Ready(std::any d) { Transition(GameState::Ready, std::move(d)); }
void GameStateManager::Play(std::any d) { Transition(GameState::Play, std::move(d)); }
// Bypasses Transition, so the payload of the interrupted state is kept, and without a manager the
// call does nothing instead of throwing.
void GameStateManager::Pause() { SetCurrentState(GameState::Pause); }
void GameStateManager::Restart(std::any d) { Transition(GameState::Restart, std::move(d)); }
void GameStateManager::Revice(bool isCheckpoint, std::any d) {
    Transition(isCheckpoint ? GameState::ReviceCheckPoint : GameState::ReviceContinue, std::move(d));
}
void GameStateManager::WaitGameOver(std::any d) { Transition(GameState::WaitGameOver, std::move(d)); }
void GameStateManager::GameOver(std::any d) { Transition(GameState::GameOver, std::move(d)); }
void GameStateManager::WaitComplete(std::any d) { Transition(GameState::WaitComplete, std::move(d)); }
void GameStateManager::Complete(std::any d) { Transition(GameState::Complete, std::move(d)); }
void GameStateManager::Next(std::any d) { Transition(GameState::Next, std::move(d)); }
void GameStateManager::Shop(std::any d) { Transition(GameState::Shop, std::move(d)); }
void GameStateManager::Other(std::any d) { Transition(GameState::Other, std::move(d)); }
