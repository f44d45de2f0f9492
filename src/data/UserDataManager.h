#pragma once
// The one gateway to the player's progress: loads the save record (or makes a new player's)
// when created, and writes it back whole. Coin, gem, distance, unlock, upgrade, hit-point,
// mission-level and achievement changes save at once; equipping and pickup cooldowns change
// only the live record and reach the store with the next save (or the pause save).
#include <string>
#include <vector>

#include "base/MonoSingleton.h"
#include "data/GameTypes.h"
#include "data/UserData.h"
#include "platform/core/Event.h"

class UserDataManager : public PersistentMonoSingleton<UserDataManager> {
public:
    // The live record; read directly only for its km.
    UserData _userData;
    // (old balance, new balance), raised before the save.
    engine::Event<int, int> OnCoinChanged;
    engine::Event<int, int> OnGemChanged;

    // The bike every id answers while the first bike has not been chosen, and its parts.
    static constexpr int kTrialCar = 16;

    void LoadData();
    // Inside a Claim the write waits for the claim's end (SavePending), so the record reaches
    // the save in the same transaction as the claim's marks.
    void SaveData();
    void SavePending();

    int GetUserCoin() const { return _userData.coin; }
    int GetUserGem() const { return _userData.gem; }
    float GetUserKm() const { return _userData.km; }
    // Signed additions, saturated to the 32-bit range.
    void SetUserCoin(int value);
    void SetUserGem(int value);
    // A non-finite distance is ignored with a warning.
    void SetUserKm(float km);
    bool IsEnoughCoin(int value) const { return _userData.coin >= value; }
    bool IsEnoughGem(int value) const { return _userData.gem >= value; }
    bool IsEnoughKm(float value) const { return _userData.km >= value; }

    int GetCurrentItemUserUse(ItemType type) const;
    void SetCurrentItemUserUse(ItemType type, int id);
    void UnlockItem(ItemType itemType, int id);
    bool IsItemUnlocked(ItemType itemType, int id);
    // The owned record, valid until the record next changes; null when there is none.
    UserItemBaseData* GetUserItemData(ItemType type, int id);
    int GetItemFollowCar(ItemType type, int id) const;
    int GetDefaultColor(int id) const;

    int GetCarUpgrade(UpgradeType type, int id) const;
    void SetCarUpgrade(UpgradeType type, int id);
    int GetCarHp(int id) const;
    void SetCarHp(int id, int value);

    int GetMissionLevel(MissionType type) const;
    void SetMissionLevel(MissionType type, int level);

    // A city pickup's saved cooldown, by its kind, id and remaining seconds: the first ask
    // adds a record holding `currentTime`. FixCar (and any unknown kind) answers 0, stores nothing.
    int GetCollectItemTime(CollectItemType type, int id, int currentTime);
    void SetCollectItemTime(CollectItemType type, int id, int currentTime);

    void SetClaimAchievement(int id, bool claim);
    bool GetClaimAchievement(int id) const;

    std::vector<UserCarData>& GetUserCarList() { return _userData.cars; }
    void AddCarForOldVersion() { _userData.AddCarForOldVersion(); }

    // Whole-record writes made by this manager (each saving operation makes one).
    long long saveCount() const { return saveCount_; }
    // The key an unreadable stored record was kept under at load; empty when none.
    const std::string& keptAsideKey() const { return keptAsideKey_; }

    void OnApplicationPause(bool paused) override;

protected:
    void OnInitializing() override;

private:
    UserCarData* CurrentCar();
    const UserCarData* CurrentCar() const;
    std::vector<CollectItemData>* CooldownList(CollectItemType type);
    void KeepAside(const std::string& why);

    long long saveCount_ = 0;
    std::string keptAsideKey_;
    std::string saveText_;  // the record's text, its storage kept from save to save
    // Set when an unreadable record could not be kept aside: it must not be overwritten.
    bool saveBlocked_ = false;
    bool savePending_ = false;
};
