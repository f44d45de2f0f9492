#pragma once
// One bike of the player: equipped parts, upgrade levels, hit points and the owned parts.
#include <vector>

#include "data/UserItemBaseData.h"

struct UserCarData : UserItemBaseData {
    int brakeID = 0;
    int tireID = 0;
    int rimID = 0;
    int skinID = 0;
    int colorID = 0;
    int smokeID = 1;
    int dishBrakeID = 0;
    int topSpeedLv = 0;
    int accelLv = 0;
    int handlingLv = 0;
    int nitroLv = 0;
    int hp = 100;
    std::vector<UserItemBaseData> skin;
    std::vector<UserItemBaseData> color;
    std::vector<UserItemBaseData> smoke;
    std::vector<UserItemBaseData> tires;
    std::vector<UserItemBaseData> rims;
    std::vector<UserItemBaseData> dishBrakes;

    // Field defaults with empty owned lists (what a stored record without lists reads as).
    UserCarData() = default;
    // A new bike: owns skin 0, smoke 1, tyre 0, rim 0, disc 0 and exactly the given colour.
    UserCarData(int id, bool isUnlocked, int colorID, UserItemBaseData color);

    void UnlockAll();
    bool operator==(const UserCarData&) const = default;
};
