#include "city/GameManager.h"

#include <cmath>
#include <string>

#include "city/CollectItem.h"
#include "city/ItemLetter.h"
#include "city/SpawManager.h"
#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

void GameManager::Awake() {
    if (GameManager* live = instance_.Get(); live && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance_ = this;
}

void GameManager::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
}

void GameManager::OnDisable() { SaveCity(); }

void GameManager::OnApplicationPause(bool /*paused*/) { SaveCity(); }

void GameManager::SaveCity() {
    if (!UserDataManager::HasInstance()) return;
    if (engine::GameObject* items = collectItems.Get())
        for (CollectItem* item : items->GetComponentsInChildren<CollectItem>(true)) item->SaveTime();
    UserDataManager::Instance()->SaveData();
}

void GameManager::SpawnLetterItem() {
    const int wordNumber = PlayerPreb::WordNumber();
    const auto& words = GameDataManager::Instance()->letterData.words;
    if (wordNumber < 0 || wordNumber >= static_cast<int>(words.size())) {
        engine::Debug::LogWarning("GameManager: word " + std::to_string(wordNumber) + " is not in the word list (" +
                                  std::to_string(words.size()) + " words); no letters placed");
        return;
    }
    const auto& letters = words[static_cast<size_t>(wordNumber)].letter;
    SpawManager* spawns = spawManager.Get();
    const size_t positions = spawns ? spawns->wordPos.size() : 0;
    for (size_t i = 0; i < letters.size(); ++i) {
        const float collected = PlayerPreb::GetLetterPos(static_cast<int>(i));
        if (collected == 1.0f) continue;
        if (collected != 0.0f)
            engine::Debug::LogWarning("GameManager: LetterPos" + std::to_string(i) + " holds " +
                                      std::to_string(collected) + "; read as not collected");
        if (positions == 0) {
            engine::Debug::LogWarning("GameManager: the city has no letter positions; letter " +
                                      game_types::Name(letters[i]) + " left out");
            continue;
        }
        size_t slot = i;
        if (slot >= positions) {
            // Share a position rather than lose the letter: the word must stay completable.
            slot = i % positions;
            engine::Debug::LogWarning("GameManager: no letter position " + std::to_string(i) + " (" +
                                      std::to_string(positions) + " placed); letter " +
                                      game_types::Name(letters[i]) + " placed at " + std::to_string(slot));
        }
        engine::GameObject* at = spawns->wordPos[slot].Get();
        if (!at) continue;
        engine::GameObject* letter = engine::Templates::Instantiate(itemLetter, at);
        if (!letter) continue;
        letter->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        if (auto* item = letter->GetComponent<ItemLetter>()) item->Init(letters[i]);
    }
}
