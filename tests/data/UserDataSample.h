/*
 * Starts from a new player's record and overwrites it, so a field that a writer or reader drops
 * falls back to its default and breaks the equality check.
 */
#pragma once
// A save record in which every field differs from a new player's, for round trips.
#include "data/UserData.h"

inline UserData EveryFieldChanged() {
    UserData d;
    d.coin = -12;
    d.gem = 345;
    d.km = 12.5f;
    d.currentCar = 7;
    d.currentGirl = 3;
    d.radaLevelID = 1;
    d.shipperLevelID = 2;
    d.bankRopLevelID = 3;
    d.catchRopLevelID = 4;
    d.megaRampLevelID = 29;
    d.zigzagLevelID = 6;
    d.moutainMoneys = {{1, 30}};
    d.nitros = {{2, -1}, {3, 0}};
    d.gems = {{4, 59}};
    d.mission = {{5, 7}};
    d.achievements = {{3, true}, {4, false}};
    d.girls.emplace_back(2, true);
    // The bike that currentCar names, so the current bike is also the changed one.
    auto& c = d.cars[7];
    c.isUnlocked = true;
    // Neighbouring ids all differ, so two swapped fields cannot cancel out.
    c.brakeID = 1, c.tireID = 2, c.rimID = 3, c.skinID = 4, c.colorID = 5, c.smokeID = 6, c.dishBrakeID = 7;
    c.topSpeedLv = 1, c.accelLv = 2, c.handlingLv = 3, c.nitroLv = 4, c.hp = 35;
    c.skin.emplace_back(4, true);
    c.color.emplace_back(5, true);
    c.smoke.emplace_back(6, true);
    c.tires.emplace_back(2, true);
    c.rims.emplace_back(3, true);
    c.dishBrakes.emplace_back(7, true);
    auto& r = d.character;
    r.glassesID = 1, r.hairID = 2, r.setID = 3, r.shirtID = 4, r.maskID = 5, r.pantID = 6, r.shoesID = 7,
    r.hairColorID = 8;
    // Added behind any starting entry, so lists that begin with one hold two.
    for (auto* list : {&r.glasses, &r.hair, &r.hairColor, &r.set, &r.shirt, &r.mask, &r.pant, &r.shoes})
        list->emplace_back(9, true);
    return d;
}
