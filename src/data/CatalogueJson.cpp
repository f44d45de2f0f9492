// JSON form of the catalogue records: field names as in the records; absent fields keep
// their defaults, wrongly typed ones fail the asset.
#include "data/CatalogueAssets.h"
#include "data/JsonFields.h"

using json_fields::Read;

namespace {

// Colours are written as [r, g, b] or [r, g, b, a].
void ReadColor(const nlohmann::json& j, const char* key, engine::Color& c) {
    // Taken as raw JSON first, so the number of channels can be checked before any is converted.
    nlohmann::json channels;
    if (!Read(j, key, channels)) return;
    // Only three or four channels will do; the throw fails the asset, as a wrongly typed field
    // does.
    if (!channels.is_array() || channels.size() < 3 || channels.size() > 4)
        throw std::invalid_argument(std::string("'") + key + "' must be [r, g, b] or [r, g, b, a]");
    // The colour is built in full before the assignment, so a text channel throws and leaves c as
    // it was. [1, 0.5, 0] gets alpha 1. The 0..1 range is not checked here but by CheckColor in
    // the validator.
    c = engine::Color{channels[0].get<float>(), channels[1].get<float>(), channels[2].get<float>(),
                      channels.size() == 4 ? channels[3].get<float>() : 1.0f};
}

}  // namespace

// The key "unlockPrice" occurs at two depths: on an item it names the list of prices, and inside
// each of those it names the amount.
void from_json(const nlohmann::json& j, UnlockPrice& v) {
    Read(j, "unlockType", v.unlockType);
    Read(j, "unlockPrice", v.unlockPrice);
}

void from_json(const nlohmann::json& j, BaseItemData& v) {
    Read(j, "itemType", v.itemType);
    Read(j, "id", v.id);
    Read(j, "itemAvatar", v.itemAvatar);
    Read(j, "unlockPrice", v.unlockPrice);
}

void from_json(const nlohmann::json& j, CarItemData& v) {
    // The cast selects the BaseItemData overload. Without it the call would pick this same
    // function and recurse without end. The other item kinds share their common fields in the same
    // way.
    from_json(j, static_cast<BaseItemData&>(v));
    Read(j, "name", v.name);
    Read(j, "tier", v.tier);
    Read(j, "star", v.star);
    Read(j, "speed", v.speed);
    Read(j, "accel", v.accel);
    Read(j, "handling", v.handling);
    Read(j, "nitro", v.nitro);
}

void from_json(const nlohmann::json& j, RimItemData& v) {
    from_json(j, static_cast<BaseItemData&>(v));
    Read(j, "meshFName", v.meshFName);
    // No fallback is filled in here: an absent rear name stays empty, and whoever uses the record
    // must take the front mesh.
    Read(j, "meshRName", v.meshRName);
}

void from_json(const nlohmann::json& j, TireItemData& v) {
    from_json(j, static_cast<BaseItemData&>(v));
    Read(j, "texture", v.texture);
}

void from_json(const nlohmann::json& j, DishBrakeItemData& v) {
    from_json(j, static_cast<BaseItemData&>(v));
    Read(j, "texture", v.texture);
}

void from_json(const nlohmann::json& j, BrakeItemData& v) {
    from_json(j, static_cast<BaseItemData&>(v));
    Read(j, "material", v.material);
}

void from_json(const nlohmann::json& j, ColorItemData& v) {
    from_json(j, static_cast<BaseItemData&>(v));
    ReadColor(j, "color", v.color);
}

// A skin adds no fields of its own, so the shared item part is the whole record.
void from_json(const nlohmann::json& j, SkinItemData& v) { from_json(j, static_cast<BaseItemData&>(v)); }

void from_json(const nlohmann::json& j, CharacterItem& v) {
    from_json(j, static_cast<BaseItemData&>(v));
    Read(j, "cusItemType", v.cusItemType);
    // An absent idPos leaves 0, a real model index; a "wear none" piece has to write -1
    // explicitly.
    Read(j, "idPos", v.idPos);
    Read(j, "texture", v.texture);
    ReadColor(j, "color", v.color);
}

void from_json(const nlohmann::json& j, Custom& v) {
    Read(j, "mesh", v.mesh);
    Read(j, "texture", v.texture);
}

void from_json(const nlohmann::json& j, Girl& v) {
    from_json(j, static_cast<BaseItemData&>(v));
    Read(j, "name", v.name);
    Read(j, "hair", v.hair);
    Read(j, "glasses", v.glasses);
    Read(j, "shoes", v.shoes);
    Read(j, "pants", v.pants);
    Read(j, "shirt", v.shirt);
    Read(j, "set", v.set);
    // Without a height the girl keeps scale 1, which lies inside the 0.8 to 1.2 the validator
    // accepts.
    Read(j, "height", v.height);
}

void from_json(const nlohmann::json& j, CarGameData& v) {
    // The order in the JSON array matters, because a bike's id must equal its position.
    Read(j, "playerCar", v.playerCar);
    Read(j, "robBankCar", v.robBankCar);
    Read(j, "policeCar", v.policeCar);
}

void from_json(const nlohmann::json& j, RimItemList& v) {
    Read(j, "rimX", v.rimX);
    Read(j, "rimSport", v.rimSport);
    Read(j, "rimScooter", v.rimScooter);
    Read(j, "rimPopular", v.rimPopular);
    Read(j, "rimKing", v.rimKing);
}

void from_json(const nlohmann::json& j, DishBrakeList& v) {
    // The two defaults are single objects, not lists. One that is absent keeps item type None,
    // which CheckParts reports.
    Read(j, "defaultX", v.defaultX);
    Read(j, "defaultSport", v.defaultSport);
    Read(j, "list", v.list);
}

void from_json(const nlohmann::json& j, GaraCustomData& v) {
    Read(j, "tire", v.tire);
    // rim and dishBrake are nested objects with lists of their own; the other fields here are
    // plain arrays.
    Read(j, "rim", v.rim);
    Read(j, "dishBrake", v.dishBrake);
    Read(j, "skin", v.skin);
    Read(j, "color", v.color);
    Read(j, "light", v.light);
    Read(j, "smoke", v.smoke);
}

void from_json(const nlohmann::json& j, CharacterCustomData& v) {
    Read(j, "glasses", v.glasses);
    Read(j, "hair", v.hair);
    Read(j, "set", v.set);
    Read(j, "shirt", v.shirt);
    Read(j, "clothes", v.clothes);
    Read(j, "mask", v.mask);
    Read(j, "pants", v.pants);
    Read(j, "shoes", v.shoes);
    Read(j, "hairColor", v.hairColor);
    Read(j, "skinColor", v.skinColor);
}

void from_json(const nlohmann::json& j, GirlData& v) { Read(j, "girl", v.girl); }

// A gift left out keeps type None and amount 0, and CheckGift then reports both.
void from_json(const nlohmann::json& j, Gift& v) {
    Read(j, "rewardType", v.rewardType);
    Read(j, "reward", v.reward);
}

void from_json(const nlohmann::json& j, Word& v) {
    // Repeated letters are kept as read; CheckWords is what finds them.
    Read(j, "letter", v.letter);
    Read(j, "gift", v.gift);
}

void from_json(const nlohmann::json& j, LetterData& v) { Read(j, "words", v.words); }

void from_json(const nlohmann::json& j, Level& v) {
    // An absent id reads as 0, so it passes the validator's position check only for the first
    // level of a list.
    Read(j, "id", v.id);
    Read(j, "level", v.level);
}

void from_json(const nlohmann::json& j, GameLevelData& v) {
    Read(j, "radaLevel", v.radaLevel);
    Read(j, "shipperLevel", v.shipperLevel);
    Read(j, "megaRampLevel", v.megaRampLevel);
    Read(j, "zigzagLevel", v.zigzagLevel);
    Read(j, "ropeBankLevel", v.ropeBankLevel);
}

void from_json(const nlohmann::json& j, AchievementData& v) {
    Read(j, "id", v.id);
    Read(j, "name", v.name);
    Read(j, "tier", v.tier);
    Read(j, "rewardType", v.rewardType);
    Read(j, "avatar", v.avatar);
    Read(j, "value", v.value);
    // One price object here, unlike the array that catalogue items have under the same key.
    Read(j, "unlockPrice", v.unlockPrice);
}

void from_json(const nlohmann::json& j, AchievementDatas& v) { Read(j, "achievementData", v.achievementData); }

void from_json(const nlohmann::json& j, Goal& v) {
    // An absent goalType reads as UpgradeCar, while an absent condition stays 0 and is reported by
    // the validator.
    Read(j, "goalType", v.goalType);
    Read(j, "missionType", v.missionType);
    Read(j, "condition", v.condition);
    Read(j, "gift", v.gift);
}

void from_json(const nlohmann::json& j, GoalCombo& v) {
    Read(j, "id", v.id);
    Read(j, "goals", v.goals);
}

void from_json(const nlohmann::json& j, DailyGoalData& v) { Read(j, "goalCombos", v.goalCombos); }

void from_json(const nlohmann::json& j, Achievement& v) {
    Read(j, "id", v.id);
    Read(j, "avatar", v.avatar);
    // An absent type reads as UseNitro, so it shows up in validation as a duplicate when another
    // entry has that type.
    Read(j, "achievementType", v.achievementType);
    Read(j, "condition", v.condition);
    Read(j, "gift", v.gift);
}

void from_json(const nlohmann::json& j, DailyAchievementData& v) { Read(j, "achievements", v.achievements); }
