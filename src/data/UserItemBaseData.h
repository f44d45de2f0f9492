#pragma once
// Small records of the user save: an owned item, a claimed distance achievement and the
// saved cooldown of a city pickup.

// An owned item; records in the owned lists are always created unlocked.
struct UserItemBaseData {
    int id = 0;
    bool isUnlocked = false;

    UserItemBaseData() = default;
    UserItemBaseData(int id, bool isUnlocked) : id(id), isUnlocked(isUnlocked) {}
    bool operator==(const UserItemBaseData&) const = default;
};

struct UserAchievementData {
    int id = 0;
    bool isCollected = false;

    UserAchievementData() = default;
    UserAchievementData(int id, bool isCollected) : id(id), isCollected(isCollected) {}
    bool operator==(const UserAchievementData&) const = default;
};

// Remaining cooldown in whole seconds; 0 or less means the pickup is available.
struct CollectItemData {
    int id = 0;
    int time = 0;

    CollectItemData() = default;
    CollectItemData(int id, int time) : id(id), time(time) {}
    bool operator==(const CollectItemData&) const = default;
};
