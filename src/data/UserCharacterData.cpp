/*
 * Marks the rider unlocked and appends unlocked outfit entries, from id 0 to an inclusive last id
 * per kind.
 */
#include "data/UserCharacterData.h"

void UserCharacterData::UnlockAll() {
    isUnlocked = true;
    auto add = [](std::vector<UserItemBaseData>& list, int last) {
        for (int i = 0; i <= last; ++i) list.emplace_back(i, true);
    };
    add(glasses, 11);
    add(hair, 15);
    add(hairColor, 19);
    add(set, 5);
    add(shirt, 29);
    add(mask, 17);
    add(pant, 28);
    add(shoes, 27);
}
