#pragma once
// The catalogue manager: holds the nine catalogue assets (read through its fields), answers
// the look-ups, loads bike models by address, applies the stored quality level when enabled
// and rolls the daily-reward counters over when paused or disabled.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/MonoSingleton.h"
#include "data/CatalogueData.h"
#include "platform/assets/Addressables.h"

class GameDataManager : public PersistentMonoSingleton<GameDataManager>, public CatalogueData {
public:
    using MotorLoad = engine::AssetLoad<engine::TemplateAsset>;

    // Null when the catalogue holds no such bike, family or outfit kind.
    const CarItemData* GetItemCarData(int id) const;
    const std::vector<RimItemData>* GetRimItemArray(MotorType type) const;
    const std::vector<CharacterItem>* GetCharItemArray(ItemType type) const;

    // "Motor/Motor_" + id + ".prefab"
    static std::string MotorAddress(int id);
    // Starts the load of a bike model; the callback gets the load when it completes, unless
    // `owner` (this manager when null) is gone by then.
    std::shared_ptr<MotorLoad> LoadMotor(std::function<void(MotorLoad&)> callback, int id,
                                         const engine::Object* owner = nullptr);

    void RollOverDailyReward();

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

protected:
    void OnInitializing() override;
};
