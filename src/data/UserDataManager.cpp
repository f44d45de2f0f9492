/*
 * Loads the player's record from storage into one live `_userData`, answers questions about it and
 * writes it back whole. Small tables at the top map an item, mission or upgrade type to a
 * pointer-to-member, so a getter and its matching setter reach the same field without a switch of
 * their own. Loading comes first and ends in a save; after that, setters change the live record
 * and most of them call `SaveData`. That call writes at once, is put off while a claim is open, or
 * does nothing once saving has been blocked.
 */
#include "data/UserDataManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "data/Claim.h"
#include "data/Constant.h"
#include "data/DateText.h"
#include "data/PlayerPreb.h"
#include "data/UserDataText.h"
#include "platform/core/Log.h"
#include "platform/storage/Storage.h"

namespace {

using OwnedList = std::vector<UserItemBaseData>;

// Pairs the field holding the equipped id with the list of owned items of the same kind. These are
// pointers-to-member, so one slot works for whichever bike it is applied to with `->*`.
struct BikeSlot {
    int UserCarData::*equipped;
    OwnedList UserCarData::*owned;
};
struct RiderSlot {
    int UserCharacterData::*equipped;
    OwnedList UserCharacterData::*owned;
};

// Empty for a type that is not a bike part, which callers use as the test for "not a bike part". A
// new part kind added here needs a value in `TrialPart` too, because `GetItemFollowCar`
// dereferences that result unchecked.
std::optional<BikeSlot> BikeSlotOf(ItemType type) {
    switch (type) {
        case ItemType::DishBrake: return BikeSlot{&UserCarData::dishBrakeID, &UserCarData::dishBrakes};
        case ItemType::Tire: return BikeSlot{&UserCarData::tireID, &UserCarData::tires};
        case ItemType::Rim: return BikeSlot{&UserCarData::rimID, &UserCarData::rims};
        case ItemType::Smoke: return BikeSlot{&UserCarData::smokeID, &UserCarData::smoke};
        case ItemType::Color: return BikeSlot{&UserCarData::colorID, &UserCarData::color};
        case ItemType::Skin: return BikeSlot{&UserCarData::skinID, &UserCarData::skin};
        default: return std::nullopt;
    }
}

// The rider's counterpart of `BikeSlotOf`. No type appears in both tables, so the order in which
// callers try them does not matter.
std::optional<RiderSlot> RiderSlotOf(ItemType type) {
    using C = UserCharacterData;
    switch (type) {
        case ItemType::Glasses: return RiderSlot{&C::glassesID, &C::glasses};
        case ItemType::Hair: return RiderSlot{&C::hairID, &C::hair};
        case ItemType::Set: return RiderSlot{&C::setID, &C::set};
        case ItemType::Shirt: return RiderSlot{&C::shirtID, &C::shirt};
        case ItemType::Mask: return RiderSlot{&C::maskID, &C::mask};
        case ItemType::Pants: return RiderSlot{&C::pantID, &C::pant};
        case ItemType::Shoes: return RiderSlot{&C::shoesID, &C::shoes};
        case ItemType::HairColor: return RiderSlot{&C::hairColorID, &C::hairColor};
        default: return std::nullopt;
    }
}

// Fixed parts every bike shows while the trial bike rule holds.
std::optional<int> TrialPart(ItemType type) {
    switch (type) {
        case ItemType::DishBrake: return 8;
        case ItemType::Tire: return 11;
        case ItemType::Rim: return 14;
        case ItemType::Smoke: return 10;
        case ItemType::Color: return 19;
        case ItemType::Skin: return 17;
        default: return std::nullopt;
    }
}

// Null for a type without a stored level; callers must test it before applying it to the record.
int UserData::*MissionField(MissionType type) {
    switch (type) {
        case MissionType::CatchRob: return &UserData::catchRopLevelID;
        case MissionType::RopeBank: return &UserData::bankRopLevelID;
        case MissionType::Shipper: return &UserData::shipperLevelID;
        case MissionType::Rada: return &UserData::radaLevelID;
        case MissionType::MegaRamp: return &UserData::megaRampLevelID;
        case MissionType::ZigZag: return &UserData::zigzagLevelID;
        default: return nullptr;
    }
}

int UserCarData::*UpgradeField(UpgradeType type) {
    switch (type) {
        case UpgradeType::Speed: return &UserCarData::topSpeedLv;
        case UpgradeType::Accel: return &UserCarData::accelLv;
        case UpgradeType::Handling: return &UserCarData::handlingLv;
        case UpgradeType::Nitro: return &UserCarData::nitroLv;
        default: return nullptr;
    }
}

// The first match wins if an id occurs twice. The pointer aims into the vector, so appending to
// that list can leave it dangling.
UserItemBaseData* FindOwned(OwnedList& list, int id) {
    for (auto& item : list)
        if (item.id == id) return &item;
    return nullptr;
}

int SaturatedAdd(int a, int b) {
    // The sum is formed in 64 bits because signed 32-bit overflow is undefined. For example,
    // 2147483647 plus 1 is clamped back to 2147483647, while 2000 plus -500 gives 1500.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool TrialRule() { return PlayerPreb::FirstTimeTryCar() == 0; }

void NoBike(const char* operation, int id) {
    engine::Debug::LogWarning(std::string("UserDataManager: ") + operation + " of bike " + std::to_string(id) +
                              ", which the save record does not hold");
}

}  // namespace

void UserDataManager::OnInitializing() {
    PersistentMonoSingleton<UserDataManager>::OnInitializing();
    LoadData();
}

void UserDataManager::OnApplicationPause(bool paused) {
    // Equip choices live only in memory until a save: keep them across a kill.
    if (paused && IsInitialized()) SaveData();
}

void UserDataManager::LoadData() {
    auto loaded = engine::Saves().Load(Constant::USER_DATA_KEY);
    switch (loaded.status) {
        case engine::SaveLoadStatus::Ok:
            try {
                std::vector<std::string> mended;
                // Reading and mending work on a local record, so an exception on the way leaves
                // `_userData` untouched until the catch block replaces it.
                UserData record = UserData::FromStored(loaded.value, mended);
                for (auto& line : record.Normalise()) mended.push_back(std::move(line));
                for (const auto& line : mended) engine::Debug::LogWarning("UserDataManager: save record mended: " + line);
                _userData = std::move(record);
            } catch (const std::exception& e) {
                // Must come before the save at the end of this function: that save writes the new
                // player under the same key, so the old text has to be moved away or saving
                // blocked first.
                KeepAside(e.what());
                _userData = UserData();
            }
            break;
        case engine::SaveLoadStatus::Missing:
            _userData = UserData();
            break;
        case engine::SaveLoadStatus::Unreadable:
            KeepAside("it is not valid JSON");
            _userData = UserData();
            break;
    }
    // Runs for every outcome, so mended fields or a new player's record are stored straight away
    // instead of waiting for the first change.
    SaveData();
}

void UserDataManager::KeepAside(const std::string& why) {
    auto& saves = engine::Saves();
    const std::string base = std::string(Constant::USER_DATA_KEY) + ".unreadable." + DateText::Format(DateText::Now());
    // Looks for a free name: the plain base first, then `.1` up to `.99`. If the base and `.1` are
    // taken, the record goes to `.2`. Only a taken name leads to another try; a failed rename ends
    // the loop.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string key = attempt == 0 ? base : base + "." + std::to_string(attempt);
        if (saves.Exists(key)) continue;
        // A rename rather than a copy, so the original key is free for the new player's record.
        if (saves.Rename(Constant::USER_DATA_KEY, key)) {
            keptAsideKey_ = key;
            engine::Debug::LogError("UserDataManager: the stored record \"user_data\" is unreadable (" + why +
                                    "); kept it as \"" + key + "\" and started a new player");
            return;
        }
        break;
    }
    // Reached when the rename failed or all 100 names were taken. From here on `SaveData` returns
    // at once, so progress lives only in memory and the stored record stays as it was.
    saveBlocked_ = true;
    engine::Debug::LogError("UserDataManager: the stored record \"user_data\" is unreadable (" + why +
                            ") and could not be kept aside; playing a new player without saving over it");
}

void UserDataManager::SaveData() {
    // Tested before the claim, so a blocked manager never marks a save as pending.
    if (saveBlocked_) return;
    if (Claim::IsOpen()) {
        // Several saves during one claim collapse into this one flag, and so into a single later
        // write that carries the record as it stands then.
        savePending_ = true;
        return;
    }
    savePending_ = false;
    // Counts writes actually handed to storage; blocked and postponed calls do not reach this
    // line.
    ++saveCount_;
    WriteUserDataText(_userData, saveText_);
    engine::Saves().SaveRaw(Constant::USER_DATA_KEY, saveText_);
}

void UserDataManager::SavePending() {
    if (!savePending_) return;
    // Cleared before the call; if a claim is still open, `SaveData` sets it again and the write
    // stays pending.
    savePending_ = false;
    SaveData();
}

void UserDataManager::SetUserCoin(int value) {
    const int old = _userData.coin;
    _userData.coin = SaturatedAdd(old, value);
    OnCoinChanged.Invoke(old, _userData.coin);
    SaveData();
}

void UserDataManager::SetUserGem(int value) {
    const int old = _userData.gem;
    _userData.gem = SaturatedAdd(old, value);
    OnGemChanged.Invoke(old, _userData.gem);
    SaveData();
}

void UserDataManager::SetUserKm(float km) {
    const float total = _userData.km + km;
    // The total is tested as well, because two finite floats can add up to infinity. Returning
    // here keeps the stored distance finite.
    if (!std::isfinite(km) || !std::isfinite(total)) {
        engine::Debug::LogWarning("UserDataManager: ignored a distance of " + std::to_string(km) + " km");
        return;
    }
    _userData.km = total;
    SaveData();
}

UserCarData* UserDataManager::CurrentCar() { return _userData.FindCar(_userData.currentCar); }
const UserCarData* UserDataManager::CurrentCar() const { return _userData.FindCar(_userData.currentCar); }

int UserDataManager::GetCurrentItemUserUse(ItemType type) const {
    // Only the bike id is replaced under the trial rule; the part types below still read the
    // stored current bike.
    if (type == ItemType::Car) return TrialRule() ? kTrialCar : _userData.currentCar;
    if (type == ItemType::Girl) return _userData.currentGirl;
    if (auto slot = BikeSlotOf(type)) {
        const auto* car = CurrentCar();
        return car ? car->*(slot->equipped) : 0;
    }
    if (auto slot = RiderSlotOf(type)) return _userData.character.*(slot->equipped);
    return 0;
}

// Equips without checking ownership and without saving; `UnlockItem` relies on it and saves
// afterwards.
void UserDataManager::SetCurrentItemUserUse(ItemType type, int id) {
    auto& rider = _userData.character;
    switch (type) {
        case ItemType::Car: _userData.currentCar = id; return;
        case ItemType::Girl: _userData.currentGirl = id; return;
        // Glasses and mask share one flag, as do a set and the shirt or pants, so equipping one
        // side switches the flag away from the other. The ids of both sides stay in the record.
        case ItemType::Glasses: PlayerPreb::SetUsingGlass(1); break;
        case ItemType::Mask: PlayerPreb::SetUsingGlass(0); break;
        case ItemType::Set: PlayerPreb::SetUsingSet(1); break;
        case ItemType::Shirt:
        case ItemType::Pants: PlayerPreb::SetUsingSet(0); break;
        default: break;
    }
    if (auto slot = BikeSlotOf(type)) {
        if (auto* car = CurrentCar()) car->*(slot->equipped) = id;
    } else if (auto riderSlot = RiderSlotOf(type)) {
        rider.*(riderSlot->equipped) = id;
    }
}

void UserDataManager::UnlockItem(ItemType itemType, int id) {
    if (itemType == ItemType::Car) {
        auto* car = _userData.FindCar(id);
        // An unknown bike ends the call here with a warning, before anything is equipped or saved.
        if (!car) return NoBike("unlock", id);
        car->isUnlocked = true;
    } else if (auto slot = BikeSlotOf(itemType)) {
        // A part is added to the current bike's own list, so unlocking it on one bike does not
        // unlock it on another.
        auto* car = CurrentCar();
        if (!car) return NoBike("a part unlock on the current bike", _userData.currentCar);
        (car->*(slot->owned)).emplace_back(id, true);
    } else if (auto riderSlot = RiderSlotOf(itemType)) {
        (_userData.character.*(riderSlot->owned)).emplace_back(id, true);
    } else if (itemType == ItemType::Girl) {
        _userData.girls.emplace_back(id, true);
    } else {
        SaveData();
        return;
    }
    // A newly unlocked item is equipped at once. For a bike this also makes it the current one, so
    // later part unlocks go to it.
    SetCurrentItemUserUse(itemType, id);
    SaveData();
}

UserItemBaseData* UserDataManager::GetUserItemData(ItemType type, int id) {
    if (type == ItemType::Car) return _userData.FindCar(id);
    if (type == ItemType::Girl) return FindOwned(_userData.girls, id);
    if (auto slot = BikeSlotOf(type)) {
        auto* car = CurrentCar();
        return car ? FindOwned(car->*(slot->owned), id) : nullptr;
    }
    if (auto slot = RiderSlotOf(type)) return FindOwned(_userData.character.*(slot->owned), id);
    return nullptr;
}

bool UserDataManager::IsItemUnlocked(ItemType itemType, int id) {
    const auto* item = GetUserItemData(itemType, id);
    return item && item->isUnlocked;
}

int UserDataManager::GetItemFollowCar(ItemType type, int id) const {
    auto slot = BikeSlotOf(type);
    if (!slot) return id;
    // The dereference holds because `TrialPart` has a value for each type that `BikeSlotOf`
    // accepts, and other types have already returned. The bike id is not looked at in this case.
    if (TrialRule()) return *TrialPart(type);
    const auto* car = _userData.FindCar(id);
    return car ? car->*(slot->equipped) : 0;
}

int UserDataManager::GetDefaultColor(int id) const {
    const auto* car = _userData.FindCar(id);
    // The first entry of the colour list counts as the default. `UnlockItem` appends at the end,
    // so buying colours does not change it; keep that order.
    return car && !car->color.empty() ? car->color.front().id : 0;
}

int UserDataManager::GetCarUpgrade(UpgradeType type, int id) const {
    const auto field = UpgradeField(type);
    const auto* car = _userData.FindCar(id);
    return field && car ? car->*field : 0;
}

void UserDataManager::SetCarUpgrade(UpgradeType type, int id) {
    auto* car = _userData.FindCar(id);
    if (!car) return NoBike("an upgrade", id);
    // Raises the level by one step per call, with no upper limit here other than the `int` range.
    if (const auto field = UpgradeField(type)) car->*field = SaturatedAdd(car->*field, 1);
    SaveData();
}

int UserDataManager::GetCarHp(int id) const {
    const auto* car = _userData.FindCar(id);
    return car ? car->hp : 0;
}

void UserDataManager::SetCarHp(int id, int value) {
    auto* car = _userData.FindCar(id);
    if (!car) return NoBike("a hit-point change", id);
    car->hp = value;
    SaveData();
}

int UserDataManager::GetMissionLevel(MissionType type) const {
    const auto field = MissionField(type);
    return field ? _userData.*field : 0;
}

void UserDataManager::SetMissionLevel(MissionType type, int level) {
    // Stores the level as given, so a lower one replaces a higher one.
    if (const auto field = MissionField(type)) _userData.*field = level;
    SaveData();
}

std::vector<CollectItemData>* UserDataManager::CooldownList(CollectItemType type) {
    switch (type) {
        case CollectItemType::Nitro: return &_userData.nitros;
        case CollectItemType::MoutainMoney: return &_userData.moutainMoneys;
        case CollectItemType::Gem: return &_userData.gems;
        case CollectItemType::Mission: return &_userData.mission;
        default: return nullptr;
    }
}

int UserDataManager::GetCollectItemTime(CollectItemType type, int id, int currentTime) {
    auto* list = CooldownList(type);
    if (!list) return 0;
    for (const auto& record : *list)
        if (record.id == id) return record.time;
    // This getter can change the record. Asking for id 7 with 30 stores 30 and returns it; asking
    // again with 12 still returns 30, until `SetCollectItemTime` changes it.
    list->emplace_back(id, currentTime);
    return currentTime;
}

// Updates existing records only: an id that `GetCollectItemTime` has not yet added is left out,
// and nothing is stored for it.
void UserDataManager::SetCollectItemTime(CollectItemType type, int id, int currentTime) {
    auto* list = CooldownList(type);
    if (!list) return;
    for (auto& record : *list)
        if (record.id == id) {
            record.time = currentTime;
            return;
        }
}

void UserDataManager::SetClaimAchievement(int id, bool claim) {
    auto& list = _userData.achievements;
    // Reusing the existing entry keeps one record per id, which matters because
    // `GetClaimAchievement` answers from the first match.
    auto it = std::find_if(list.begin(), list.end(), [id](const UserAchievementData& a) { return a.id == id; });
    if (it != list.end()) it->isCollected = claim;
    else list.emplace_back(id, claim);
    SaveData();
}

bool UserDataManager::GetClaimAchievement(int id) const {
    for (const auto& a : _userData.achievements)
        if (a.id == id) return a.isCollected;
    return false;
}
