/*
 * Loads the catalogue during initialisation, then serves it as pointers into its own vectors,
 * which callers must not free and which last only while those vectors stay unchanged. Its
 * life-cycle callbacks also act on the player's preferences, and do so only once IsInitialized()
 * holds.
 */
#include "data/GameDataManager.h"

#include "data/CatalogueValidator.h"
#include "data/PlayerPreb.h"
#include "platform/core/Log.h"
#include "platform/core/QualitySettings.h"

void GameDataManager::OnInitializing() {
    PersistentMonoSingleton<GameDataManager>::OnInitializing();
    if (!Load()) engine::Debug::LogError("GameDataManager: the catalogue is incomplete");
    // Runs even after a failed Load, so the log also lists what is wrong; errors are reported and
    // start-up goes on.
    for (const auto& error : CatalogueValidator::Validate(*this)) engine::Debug::LogError("Catalogue: " + error);
}

// Scans in catalogue order, so the first entry wins if an id is repeated.
const CarItemData* GameDataManager::GetItemCarData(int id) const {
    for (const auto& car : carGameData.playerCar)
        if (car.id == id) return &car;
    return nullptr;
}

const std::vector<RimItemData>* GameDataManager::GetRimItemArray(MotorType type) const {
    const auto& rim = garaCustomData.rim;
    switch (type) {
        case MotorType::Sport: return &rim.rimSport;
        case MotorType::King: return &rim.rimKing;
        case MotorType::Scooter: return &rim.rimScooter;
        case MotorType::X: return &rim.rimX;
        case MotorType::Popular: return &rim.rimPopular;
        default: return nullptr;
    }
}

const std::vector<CharacterItem>* GameDataManager::GetCharItemArray(ItemType type) const {
    const auto& c = characterCustomData;
    switch (type) {
        case ItemType::Glasses: return &c.glasses;
        case ItemType::Hair: return &c.hair;
        case ItemType::Set: return &c.set;
        case ItemType::Shirt: return &c.shirt;
        case ItemType::Mask: return &c.mask;
        case ItemType::Pants: return &c.pants;
        case ItemType::Shoes: return &c.shoes;
        case ItemType::HairColor: return &c.hairColor;
        default: return nullptr;
    }
}

std::string GameDataManager::MotorAddress(int id) { return "Motor/Motor_" + std::to_string(id) + ".prefab"; }

std::shared_ptr<GameDataManager::MotorLoad> GameDataManager::LoadMotor(std::function<void(MotorLoad&)> callback,
                                                                       int id, const engine::Object* owner) {
    return engine::Addressables::LoadAsync<engine::TemplateAsset>(MotorAddress(id), owner ? owner : this,
                                                                  std::move(callback));
}

// Ends a reward cycle once the counter has passed its last day. In the first cycle 6 is kept, and
// 7 sets EndFirstWeek and returns to 0; afterwards 4 is kept and 5 returns to 0. A second call
// changes nothing further, so a pause followed by a disable gives the same result.
void GameDataManager::RollOverDailyReward() {
    PlayerPreb::SetShowDaily(0);
    if (PlayerPreb::DailyReward() > 6) {
        PlayerPreb::SetEndFirstWeek(1);
        PlayerPreb::SetDailyReward(0);
    }
    if (PlayerPreb::DailyReward() > 4 && PlayerPreb::EndFirstWeek() == 1) PlayerPreb::SetDailyReward(0);
}

// A copy that is removing itself must not touch the player's state.
void GameDataManager::OnEnable() {
    // QualityLevel(), unlike Quality(), replaces an out-of-range stored value by the default.
    if (IsInitialized()) engine::QualitySettings::SetQualityLevel(PlayerPreb::QualityLevel());
}

void GameDataManager::OnDisable() {
    if (IsInitialized()) RollOverDailyReward();
}

void GameDataManager::OnApplicationPause(bool paused) {
    if (paused && IsInitialized()) RollOverDailyReward();
}
