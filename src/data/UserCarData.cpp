/*
 * Builds a new bike's record around its starting parts, and can mark a bike unlocked while
 * appending unlocked entries from id 0 up to a fixed last id, inclusive, for each kind of part.
 */
#include "data/UserCarData.h"

UserCarData::UserCarData(int id, bool isUnlocked, int colorID, UserItemBaseData color)
    : UserItemBaseData(id, isUnlocked),
      colorID(colorID),
      skin{{0, true}},
      color{color},
      smoke{{1, true}},
      tires{{0, true}},
      rims{{0, true}},
      dishBrakes{{0, true}} {}

void UserCarData::UnlockAll() {
    isUnlocked = true;
    auto add = [](std::vector<UserItemBaseData>& list, int last) {
        for (int i = 0; i <= last; ++i) list.emplace_back(i, true);
    };
    add(skin, 15);
    add(color, 13);
    add(smoke, 13);
    add(tires, 14);
    add(rims, 14);
    add(dishBrakes, 9);
}
