#pragma once
// The rider's outfit. Whether glasses or a mask, and a set or shirt and trousers, are worn is
// kept in the preferences "UsingGlasses" and "UsingSet", not here.
#include <vector>

#include "data/UserItemBaseData.h"

struct UserCharacterData : UserItemBaseData {
    int glassesID = 0;
    int hairID = 0;
    int setID = -1;  // -1 = no set
    int shirtID = 0;
    int maskID = 0;
    int pantID = 0;
    int shoesID = 15;
    int hairColorID = 0;
    std::vector<UserItemBaseData> glasses{{0, true}};
    std::vector<UserItemBaseData> hair{{0, true}};
    std::vector<UserItemBaseData> hairColor{{0, true}};
    std::vector<UserItemBaseData> set;
    std::vector<UserItemBaseData> shirt{{0, true}};
    std::vector<UserItemBaseData> mask{{0, true}};
    std::vector<UserItemBaseData> pant{{0, true}};
    std::vector<UserItemBaseData> shoes{{15, true}};

    UserCharacterData() = default;
    UserCharacterData(int id, bool isUnlocked) : UserItemBaseData(id, isUnlocked) {}

    void UnlockAll();
    bool operator==(const UserCharacterData&) const = default;
};
