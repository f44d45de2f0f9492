/*
 * Checks a loaded catalogue against the rules the game relies on and gathers one readable message
 * per breach instead of stopping at the first. Validate hands the same error list to one checker
 * per area, so the order of those calls decides only the order of the messages. The area checkers
 * lean on shared helpers for ids, item lists, prices, colours and gifts. Some rules cross records:
 * smokes need colours, outfits are compared with what a new rider owns, and distance rewards are
 * matched with bikes. The catalogue itself is only read.
 */
#include "data/CatalogueValidator.h"

#include <algorithm>
#include <set>

#include "data/UserCharacterData.h"

namespace {

using Errors = std::vector<std::string>;
using game_types::Name;

// Matched exactly, including case, so the empty tier of a record that left the field out is
// refused too.
const std::set<std::string> kTiers = {"C", "B", "A", "S", "S+", "SS"};

// Linear search giving the first match, or null. The pointer aims into the list, so it holds only
// while the list is unchanged.
template <class T>
const T* FindId(const std::vector<T>& list, int id) {
    for (const auto& item : list)
        if (item.id == id) return &item;
    return nullptr;
}

// Gathers the missing ids into one message instead of one each. With ids {0, 14} and neither
// present, missing becomes "0, 14" and count 2, giving "ids 0, 14 are required"; with only 14
// absent it reads "id 14 is required".
template <class T>
void RequireIds(Errors& e, const std::string& what, const std::vector<T>& list, const std::vector<int>& ids) {
    std::string missing;
    int count = 0;
    for (int id : ids)
        if (!FindId(list, id)) missing += (count++ ? ", " : "") + std::to_string(id);
    if (count == 1) e.push_back(what + ": id " + missing + " is required");
    else if (count > 1) e.push_back(what + ": ids " + missing + " are required");
}

// The rules shared by part and outfit lists: enough items, unique ids, the right item type, an
// avatar, and the required ids present. Ids need not follow the position here, unlike those of
// bikes, girls and levels.
template <class T>
void CheckList(Errors& e, const std::string& what, const std::vector<T>& list, ItemType type,
               std::initializer_list<int> required, size_t minCount) {
    if (list.size() < minCount)
        e.push_back(what + ": " + std::to_string(list.size()) + " items, at least " + std::to_string(minCount) +
                    " expected");
    std::set<int> seen;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& item = list[i];
        const std::string at = what + "[" + std::to_string(i) + "] (id " + std::to_string(item.id) + ")";
        // insert fails from the second occurrence on, so the repeat is reported and the first
        // holder of the id is not.
        if (!seen.insert(item.id).second) e.push_back(at + ": id used twice");
        if (item.itemType != type) e.push_back(at + ": item type " + Name(item.itemType) + ", expected " + Name(type));
        if (item.itemAvatar.empty()) e.push_back(at + ": no avatar");
    }
    RequireIds(e, what, list, std::vector<int>(required));
}

// An item may have several prices, but at most one of each kind. An empty list passes, so a caller
// that needs a price must test for that itself, as CheckBikes does.
void CheckPrices(Errors& e, const std::string& at, const std::vector<UnlockPrice>& prices,
                 std::initializer_list<UnlockType> allowed) {
    std::set<UnlockType> kinds;
    for (const auto& p : prices) {
        // A price that left out its kind reads as None, which no caller allows, so it is caught
        // here.
        if (std::find(allowed.begin(), allowed.end(), p.unlockType) == allowed.end())
            e.push_back(at + ": price kind " + Name(p.unlockType) + " is not offered for this item");
        if (!kinds.insert(p.unlockType).second) e.push_back(at + ": two " + Name(p.unlockType) + " prices");
        // An Ads price may leave the amount at 0; the other kinds need a positive one.
        if (p.unlockType != UnlockType::Ads && p.unlockPrice <= 0)
            e.push_back(at + ": " + Name(p.unlockType) + " price must be above 0");
    }
}

void CheckColor(Errors& e, const std::string& at, const engine::Color& c) {
    // Written as a negated range test so that NaN, which fails every comparison, is reported as
    // well. Each bad channel adds its own message.
    for (float ch : {c.r, c.g, c.b, c.a})
        if (!(ch >= 0.0f && ch <= 1.0f)) e.push_back(at + ": colour channel outside 0..1");
}

// The caller lists the reward types it can pay: coins or gems for words and daily goals, gems
// alone for daily achievements.
void CheckGift(Errors& e, const std::string& at, const Gift& g, std::initializer_list<RewardType> allowed) {
    if (std::find(allowed.begin(), allowed.end(), g.rewardType) == allowed.end())
        e.push_back(at + ": gift of " + Name(g.rewardType) + " is not paid here");
    if (g.reward <= 0) e.push_back(at + ": gift amount must be above 0");
}

void CheckBikes(Errors& e, const CarGameData& data) {
    const auto& bikes = data.playerCar;
    // The count must match exactly, but the bikes that are present are still checked one by one.
    if (bikes.size() != static_cast<size_t>(CatalogueValidator::kBikeCount))
        e.push_back("bikes: " + std::to_string(bikes.size()) + " player bikes, expected 20");
    for (size_t i = 0; i < bikes.size(); ++i) {
        const auto& b = bikes[i];
        const std::string at = "bike[" + std::to_string(i) + "] (id " + std::to_string(b.id) + ")";
        // Ids tied to positions cannot repeat, so no separate duplicate check is needed.
        if (b.id != static_cast<int>(i)) e.push_back(at + ": id must equal its position");
        if (b.itemType != ItemType::Car) e.push_back(at + ": item type must be Car");
        if (b.name.empty()) e.push_back(at + ": no name");
        if (!kTiers.count(b.tier)) e.push_back(at + ": tier '" + b.tier + "' is not one of C B A S S+ SS");
        if (b.star < 1 || b.star > 5) e.push_back(at + ": stars must be 1 to 5");
        if (b.itemAvatar.empty()) e.push_back(at + ": no avatar");
        // Seven characters are counted on top of the avatar name, so the longest name that passes
        // is kMaxEventName minus 7.
        if (7 + b.itemAvatar.size() > CatalogueValidator::kMaxEventName)
            e.push_back(at + ": avatar name '" + b.itemAvatar + "' is too long for its unlock event");
        // Each stat is paired with its upper limit, so one loop covers all four. The range
        // excludes 0 and includes the maximum: a stat left out of the JSON stays 0 and is
        // reported.
        const struct { const char* name; float value, max; } stats[] = {
            {"speed", b.speed, CatalogueValidator::kMaxSpeed},
            {"accel", b.accel, CatalogueValidator::kMaxAccel},
            {"handling", b.handling, CatalogueValidator::kMaxHandling},
            {"nitro", b.nitro, CatalogueValidator::kMaxNitro}};
        for (const auto& s : stats)
            if (!(s.value > 0.0f && s.value <= s.max))
                e.push_back(at + ": " + s.name + " " + std::to_string(s.value) + " outside (0, " +
                            std::to_string(s.max) + "]");
        // CheckPrices accepts an empty list, so a bike without any price has to be caught here.
        if (b.unlockPrice.empty()) e.push_back(at + ": no way to unlock it");
        CheckPrices(e, at, b.unlockPrice, {UnlockType::Coins, UnlockType::Ads, UnlockType::Km, UnlockType::Gems});
    }
}

void CheckParts(Errors& e, const GaraCustomData& g) {
    const size_t n = CatalogueValidator::kMinPartsPerKind;
    CheckList(e, "tyres", g.tire, ItemType::Tire, {0, 11}, n);
    // The table pairs each rim family with its label; the price checks further down use it again.
    const struct { const char* name; const std::vector<RimItemData>* list; } rims[] = {
        {"rims X", &g.rim.rimX}, {"rims Sport", &g.rim.rimSport}, {"rims Scooter", &g.rim.rimScooter},
        {"rims Popular", &g.rim.rimPopular}, {"rims King", &g.rim.rimKing}};
    for (const auto& r : rims) {
        // Ids are unique within a family only: every family has its own rims 0 and 14.
        CheckList(e, r.name, *r.list, ItemType::Rim, {0, 14}, n);
        for (const auto& rim : *r.list)
            if (rim.meshFName.empty()) e.push_back(std::string(r.name) + " id " + std::to_string(rim.id) + ": no front mesh");
    }
    // The defaults are single records outside the list, so CheckList does not cover them.
    // Comparing the address tells which of the two is being checked.
    for (const auto* d : {&g.dishBrake.defaultX, &g.dishBrake.defaultSport}) {
        const std::string at = d == &g.dishBrake.defaultX ? "disc defaultX" : "disc defaultSport";
        if (d->itemType != ItemType::DishBrake || d->id != 0 || d->texture.empty())
            e.push_back(at + ": must be a DishBrake with id 0 and a texture");
    }
    CheckList(e, "brake discs", g.dishBrake.list, ItemType::DishBrake, {8}, n);
    // An entry with id 0 would clash with the default that id 0 already stands for.
    if (FindId(g.dishBrake.list, 0)) e.push_back("brake discs: id 0 is the family default, not a list entry");
    CheckList(e, "skins", g.skin, ItemType::Skin, {0, 17}, n);
    std::vector<int> colourIds;
    // Colours 0 to 19 are all required. The ids are built in a loop and go to RequireIds directly,
    // because CheckList takes its required ids as a literal list.
    for (int i = 0; i < 20; ++i) colourIds.push_back(i);
    CheckList(e, "colours", g.color, ItemType::Color, {}, n);
    RequireIds(e, "colours", g.color, colourIds);
    for (const auto& c : g.color) CheckColor(e, "colour id " + std::to_string(c.id), c.color);
    CheckList(e, "smokes", g.smoke, ItemType::Smoke, {1, 10}, n);
    // The size is tested first so that index 1 exists when it is read. The rule is about position,
    // so a smoke 1 placed elsewhere in the list is still reported.
    if (g.smoke.size() < 2 || g.smoke[1].id != 1) e.push_back("smokes: the entry at index 1 must be smoke 1");
    // A smoke takes its colour from the colour record with the same id: smoke 10 needs colour 10.
    for (const auto& s : g.smoke)
        if (!FindId(g.color, s.id)) e.push_back("smoke " + std::to_string(s.id) + ": no colour record of that id");
    // A generic lambda, since the part lists hold different record types. Distance prices are not
    // offered for parts, and a part with no price at all passes.
    auto prices = [&](const auto& list, const std::string& what) {
        for (const auto& p : list)
            CheckPrices(e, what + " id " + std::to_string(p.id), p.unlockPrice,
                        {UnlockType::Coins, UnlockType::Ads, UnlockType::Gems});
    };
    prices(g.tire, "tyre");
    for (const auto& r : rims) prices(*r.list, r.name);
    prices(g.dishBrake.list, "disc");
    prices(g.skin, "skin");
    prices(g.color, "colour");
    prices(g.smoke, "smoke");
}

void CheckOutfits(Errors& e, const CharacterCustomData& c) {
    // Each row ties a list to its label and to the item type its entries must have. The type also
    // selects the matching starting possessions below.
    const struct { const char* name; const std::vector<CharacterItem>* list; ItemType type; } kinds[] = {
        {"glasses", &c.glasses, ItemType::Glasses}, {"hair", &c.hair, ItemType::Hair},
        {"sets", &c.set, ItemType::Set},            {"shirts", &c.shirt, ItemType::Shirt},
        {"masks", &c.mask, ItemType::Mask},         {"trousers", &c.pants, ItemType::Pants},
        {"shoes", &c.shoes, ItemType::Shoes},       {"hair colours", &c.hairColor, ItemType::HairColor}};
    // What a new rider owns; an outfit piece without a price must be one of these, or the
    // store would show it locked for ever.
    const UserCharacterData rider;
    // Maps an outfit kind to what a new rider has of it. The pointers aim into rider, so they are
    // good only while that local lives; null means the kind has no such list.
    auto owned = [&rider](ItemType type) -> const std::vector<UserItemBaseData>* {
        switch (type) {
            case ItemType::Glasses: return &rider.glasses;
            case ItemType::Hair: return &rider.hair;
            case ItemType::Set: return &rider.set;
            case ItemType::Shirt: return &rider.shirt;
            case ItemType::Mask: return &rider.mask;
            case ItemType::Pants: return &rider.pant;
            case ItemType::Shoes: return &rider.shoes;
            case ItemType::HairColor: return &rider.hairColor;
            default: return nullptr;
        }
    };
    for (const auto& k : kinds) {
        if (const auto* mine = owned(k.type))
            for (const auto& item : *k.list) {
                // Being listed is not enough: the rider's entry must also be unlocked to count as
                // owned.
                const bool ownedAtStart = std::any_of(mine->begin(), mine->end(), [&](const UserItemBaseData& o) {
                    return o.id == item.id && o.isUnlocked;
                });
                // A piece with a price can be locked at the start, and an owned piece needs no
                // price; only a piece with neither is reported.
                if (item.unlockPrice.empty() && !ownedAtStart)
                    e.push_back(std::string(k.name) + " id " + std::to_string(item.id) +
                                ": no price, and a new player does not own it");
            }
        // Shoes must include id 15 besides the id 0 that every kind here needs.
        if (k.type == ItemType::Shoes) CheckList(e, k.name, *k.list, k.type, {0, 15}, 3);
        else CheckList(e, k.name, *k.list, k.type, {0}, 3);
        for (const auto& item : *k.list) {
            const std::string at = std::string(k.name) + " id " + std::to_string(item.id);
            // -1 is legal and means wear none, so only lower values are wrong.
            if (item.idPos < -1) e.push_back(at + ": model index below -1");
            // A texture name is demanded only of pieces whose kind is Texture; for others it may
            // stay empty.
            if (item.cusItemType == CusItemType::Texture && item.texture.empty()) e.push_back(at + ": no texture");
            CheckColor(e, at, item.color);
            CheckPrices(e, at, item.unlockPrice, {UnlockType::Coins, UnlockType::Ads, UnlockType::Gems});
        }
    }
}

void CheckGirls(Errors& e, const GirlData& g) {
    // Together with the position rule below, the exact count fixes the ids as 0 to 5.
    if (g.girl.size() != static_cast<size_t>(CatalogueValidator::kGirlCount))
        e.push_back("girls: " + std::to_string(g.girl.size()) + " girls, expected 6 (ids 0 to 5)");
    for (size_t i = 0; i < g.girl.size(); ++i) {
        const auto& girl = g.girl[i];
        const std::string at = "girl[" + std::to_string(i) + "]";
        if (girl.id != static_cast<int>(i)) e.push_back(at + ": id must equal its position");
        if (girl.itemType != ItemType::Girl) e.push_back(at + ": item type must be Girl");
        if (girl.name.empty()) e.push_back(at + ": no name");
        // The empty test comes first, so that [0] is read only when a price exists. The distance
        // has to be the first price; one further down the list does not satisfy this.
        if (girl.unlockPrice.empty() || girl.unlockPrice[0].unlockType != UnlockType::Km ||
            girl.unlockPrice[0].unlockPrice <= 0)
            e.push_back(at + ": the first price must be a distance above 0 km");
        if (!(girl.height >= 0.8f && girl.height <= 1.2f)) e.push_back(at + ": height must be 0.8 to 1.2");
    }
}

void CheckWords(Errors& e, const LetterData& l) {
    if (l.words.empty()) e.push_back("words: none");
    for (size_t i = 0; i < l.words.size(); ++i) {
        const auto& w = l.words[i];
        const std::string at = "word[" + std::to_string(i) + "]";
        // Zero letters and more than the limit share one message.
        if (w.letter.empty() || w.letter.size() > static_cast<size_t>(CatalogueValidator::kMaxWordLetters))
            e.push_back(at + ": must have 1 to 8 letters");
        // The set drops repeats, so a smaller size betrays them: three letters with one used twice
        // give a set of 2 against 3.
        std::set<LetterType> seen(w.letter.begin(), w.letter.end());
        if (seen.size() != w.letter.size()) e.push_back(at + ": a letter appears twice");
        CheckGift(e, at, w.gift, {RewardType::Coin, RewardType::Gem});
    }
}

// Needs the bikes as well, because a Car reward names a bike by id and a bike with a distance
// price must in turn be some milestone's reward.
void CheckDistanceAchievements(Errors& e, const AchievementDatas& a, const CarGameData& bikes) {
    const auto& list = a.achievementData;
    if (list.empty()) e.push_back("distance achievements: none");
    std::set<int> ids;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& ach = list[i];
        const std::string at = "distance achievement[" + std::to_string(i) + "] (id " + std::to_string(ach.id) + ")";
        if (!ids.insert(ach.id).second) e.push_back(at + ": id used twice");
        if (ach.name.empty()) e.push_back(at + ": no name");
        if (ach.unlockPrice.unlockType != UnlockType::Km || ach.unlockPrice.unlockPrice <= 0)
            e.push_back(at + ": its target must be a distance above 0 km");
        // Each target is compared with the one just before it, and equal ones fail too. For 5, 20,
        // 10, 15 only the 10 is reported, since 15 is above its neighbour.
        if (i > 0 && ach.unlockPrice.unlockPrice <= list[i - 1].unlockPrice.unlockPrice)
            e.push_back(at + ": targets must ascend");
        switch (ach.rewardType) {
            case RewardType::Coin:
            case RewardType::Gem:
                // For coins and gems, value is an amount and has a minimum.
                if (ach.value < CatalogueValidator::kMinAchievementAmount)
                    e.push_back(at + ": pays " + std::to_string(ach.value) + ", at least 20 expected");
                break;
            case RewardType::Car:
                // For a Car reward, value is a bike id rather than an amount, so 0 is valid as
                // long as bike 0 exists.
                if (!FindId(bikes.playerCar, ach.value)) e.push_back(at + ": rewards bike " + std::to_string(ach.value) + ", which does not exist");
                break;
            default: e.push_back(at + ": reward " + Name(ach.rewardType) + " is not paid by distance");
        }
    }
    // The opposite direction: a bike with a Km price must be handed out by a milestone. Bikes are
    // matched by id alone.
    for (const auto& bike : bikes.playerCar) {
        const bool hasKm = std::any_of(bike.unlockPrice.begin(), bike.unlockPrice.end(),
                                       [](const UnlockPrice& p) { return p.unlockType == UnlockType::Km; });
        const bool hasAchievement = std::any_of(list.begin(), list.end(), [&](const AchievementData& ach) {
            return ach.rewardType == RewardType::Car && ach.value == bike.id;
        });
        if (hasKm && !hasAchievement)
            e.push_back("bike " + std::to_string(bike.id) + ": has a distance price but no distance achievement");
    }
}

void CheckDailyGoals(Errors& e, const DailyGoalData& d) {
    const auto& combos = d.goalCombos;
    if (combos.size() < static_cast<size_t>(CatalogueValidator::kGoalCombos))
        e.push_back("daily goals: " + std::to_string(combos.size()) + " combos, at least 7 expected");
    std::set<int> ids;
    for (size_t i = 0; i < combos.size(); ++i) {
        const auto& combo = combos[i];
        const std::string at = "goal combo[" + std::to_string(i) + "]";
        if (!ids.insert(combo.id).second) e.push_back(at + ": id used twice");
        // combos[0] exists whenever this loop runs. The first combo sets the number of goals, so
        // if it is empty every combo gets reported: those with goals for differing from it, the
        // rest for being empty.
        if (combo.goals.empty() || combo.goals.size() != combos[0].goals.size())
            e.push_back(at + ": every combo needs the same number of goals as the first");
        for (size_t g = 0; g < combo.goals.size(); ++g) {
            const auto& goal = combo.goals[g];
            const std::string gat = at + " goal " + std::to_string(g);
            // missionType counts only for PlayMission goals. None is what an absent field leaves,
            // and CatchRob has no level list in GameLevelData.
            if (goal.goalType == GoalType::PlayMission && (goal.missionType == MissionType::None ||
                                                           goal.missionType == MissionType::CatchRob))
                e.push_back(gat + ": PlayMission needs a mission type that has missions");
            // Negated so that NaN fails along with 0 and negative targets.
            if (!(goal.condition > 0.0f)) e.push_back(gat + ": target must be above 0");
            CheckGift(e, gat, goal.gift, {RewardType::Coin, RewardType::Gem});
        }
    }
}

// Demands exactly one entry per AchievementType: repeats are caught in the first loop, missing
// kinds in the second.
void CheckDailyAchievements(Errors& e, const DailyAchievementData& d) {
    std::set<AchievementType> kinds;
    std::set<int> ids;
    for (size_t i = 0; i < d.achievements.size(); ++i) {
        const auto& a = d.achievements[i];
        const std::string at = "daily achievement[" + std::to_string(i) + "]";
        if (!ids.insert(a.id).second) e.push_back(at + ": id used twice");
        if (!kinds.insert(a.achievementType).second) e.push_back(at + ": " + Name(a.achievementType) + " appears twice");
        if (!(a.condition > 0.0f)) e.push_back(at + ": target must be above 0");
        CheckGift(e, at, a.gift, {RewardType::Gem});
    }
    // Walks the enum by number, which relies on its values running from 0 to Count - 1 without
    // gaps. A new enumerator therefore needs a catalogue entry as well.
    for (size_t k = 0; k < game_types::Count<AchievementType>(); ++k)
        if (!kinds.count(static_cast<AchievementType>(k)))
            e.push_back("daily achievements: none for " + Name(static_cast<AchievementType>(k)));
}

void CheckLevels(Errors& e, const GameLevelData& l) {
    // Each mission's list carries its own minimum, because MegaRamp has a different constant from
    // the others.
    const struct { const char* name; const std::vector<Level>* list; size_t min; } kinds[] = {
        {"Rada", &l.radaLevel, CatalogueValidator::kLevelsPerMission},
        {"Shipper", &l.shipperLevel, CatalogueValidator::kLevelsPerMission},
        {"MegaRamp", &l.megaRampLevel, CatalogueValidator::kMegaRampLevels},
        {"ZigZag", &l.zigzagLevel, CatalogueValidator::kLevelsPerMission},
        {"RopeBank", &l.ropeBankLevel, CatalogueValidator::kLevelsPerMission}};
    for (const auto& k : kinds) {
        // More levels than the minimum are fine; the position rule below covers the extra ones
        // too.
        if (k.list->size() < k.min)
            e.push_back(std::string(k.name) + " levels: " + std::to_string(k.list->size()) + ", at least " +
                        std::to_string(k.min) + " expected");
        for (size_t i = 0; i < k.list->size(); ++i) {
            const auto& level = (*k.list)[i];
            const std::string at = std::string(k.name) + " level[" + std::to_string(i) + "]";
            if (level.id != static_cast<int>(i)) e.push_back(at + ": id must equal its position");
            if (level.level.empty()) e.push_back(at + ": names no layout");
        }
    }
}

}  // namespace

// Every check runs whatever the earlier ones found, so one call reports the breaches of all areas
// together. An empty result means that no rule was broken.
std::vector<std::string> CatalogueValidator::Validate(const CatalogueData& data) {
    Errors e;
    CheckBikes(e, data.carGameData);
    CheckParts(e, data.garaCustomData);
    CheckOutfits(e, data.characterCustomData);
    CheckGirls(e, data.girlData);
    CheckWords(e, data.letterData);
    CheckDistanceAchievements(e, data.achievementDatas, data.carGameData);
    CheckDailyGoals(e, data.DailyGoalData);
    CheckDailyAchievements(e, data.dailyAchievementData);
    CheckLevels(e, data.gameLevelData);
    return e;
}
