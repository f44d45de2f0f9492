/*
 * Builds a new player's record and converts it to and from JSON. The from_json functions, which
 * nlohmann::json finds by argument type, read through the local Read, ReadId and ReadList, and
 * these consult the thread-local t_mended. While it is null, a bad field throws and the whole read
 * fails; while FromStored has it set, bad fields and list entries are noted and passed over.
 * FromStored does not call Normalise, so a caller that relies on a record for each standard bike
 * and a valid current bike has to run that afterwards.
 */
#include "data/UserData.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "data/JsonFields.h"

namespace {

// Set while FromStored reads: a field that fails is noted here instead of failing the document.
thread_local std::vector<std::string>* t_mended = nullptr;
// Where in the document the current field lies ("cars[3]: "), for the note.
thread_local std::string t_where;

// Dereferences t_mended unchecked, so call it in the tolerant mode only, after testing the
// pointer.
void Note(const std::string& what) { t_mended->push_back(t_where + what); }

// True means a value was taken from the document. False covers an absent field, a null and, in the
// tolerant mode, a value that failed to convert; `out` is unchanged in all three cases.
template <class T>
bool Read(const nlohmann::json& j, const char* key, T& out) {
    if (!t_mended) return json_fields::Read(j, key, out);
    // A record that is not an object throws even in the tolerant mode. The level above handles it:
    // ReadList leaves the entry out, and the Read of "character" falls back to the default rider.
    if (!j.is_object())
        throw std::invalid_argument(std::string("a record must be a JSON object, reading '") + key + "'");
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return false;
    // Converting into a copy keeps `out` whole if the conversion throws halfway through a nested
    // record.
    T value = out;
    try {
        json_fields::Convert(*it, value, key);
    } catch (const std::exception& e) {
        Note(std::string(e.what()) + "; it takes its default");
        return false;
    }
    out = std::move(value);
    return true;
}

// A list entry's identity: without it the entry names nothing, so it is left out.
template <class T>
void ReadId(const nlohmann::json& j, T& out) {
    // Goes past the tolerant Read on purpose of its effect: an id of the wrong type throws here
    // too, so ReadList drops the entry instead of keeping it under a default id that belongs to
    // another item.
    json_fields::Read(j, "id", out);
}

// Equipped and owned colour of each new bike; bike 0 alone owns another colour than it wears.
constexpr std::array<int, UserData::kBikeCount> kEquippedColor = {18, 0,  18, 2, 17, 12, 18, 7, 13, 9,
                                                                  17, 1,  11, 15, 16, 2, 19, 6, 0,  19};
// The index is the bike id in both tables. If kBikeCount grows and a table does not, the added
// places are filled with 0 and still compile, giving those bikes colour 0.
constexpr std::array<int, UserData::kBikeCount> kOwnedColor = {17, 0,  18, 2, 17, 12, 18, 7, 13, 9,
                                                               17, 1,  11, 15, 16, 2, 19, 6, 0,  19};

template <class T>
void ReadList(const nlohmann::json& j, const char* key, std::vector<T>& out) {
    // Clearing comes first, so an absent or null list reads as empty and not as the entries a
    // constructor put there.
    out.clear();
    if (!t_mended) {
        json_fields::Read(j, key, out);
        return;
    }
    if (!j.is_object())
        throw std::invalid_argument(std::string("a record must be a JSON object, reading '") + key + "'");
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_array()) {
        Note(std::string("'") + key + "' must be a list; it is read as empty");
        return;
    }
    // Lists nest, so the outer path is kept and extended: a bad field in a bike's second skin is
    // noted under "cars[3]: skin[1]: ". The numbers are positions in the stored document, which
    // differ from those in the result once an entry has been left out.
    const std::string outer = t_where;
    for (size_t i = 0; i < it->size(); ++i) {
        const std::string at = std::string(key) + "[" + std::to_string(i) + "]";
        t_where = outer + at + ": ";
        try {
            // The entry is added after its conversion has succeeded, so no half-read one gets into
            // the list.
            out.push_back((*it)[i].template get<T>());
        } catch (const std::exception& e) {
            // The path goes back to the outer one before the note, since `at` already names the
            // entry; otherwise it would appear twice.
            t_where = outer;
            Note(at + ": " + e.what() + "; the entry is left out");
        }
    }
    t_where = outer;
}

}  // namespace

UserData UserData::FromStored(const nlohmann::json& j, std::vector<std::string>& mended) {
    // The destructor also runs when reading throws. Without it t_mended would keep pointing at the
    // caller's list, and a later strict read on this thread would turn tolerant and write there.
    // It resets to null, not to an earlier value, so FromStored must not be called from within
    // another read.
    struct Scope {
        explicit Scope(std::vector<std::string>& m) {
            t_mended = &m;
            t_where.clear();
        }
        ~Scope() {
            t_mended = nullptr;
            t_where.clear();
        }
    } scope(mended);
    if (!j.is_object()) throw std::invalid_argument("the record is not a JSON object");
    return j.get<UserData>();
}

UserData::UserData() {
    girls.emplace_back(0, true);
    character = UserCharacterData();
    cars.reserve(kBikeCount);
    // Each bike is created locked, bike 0 included.
    for (int id = 0; id < kBikeCount; ++id) cars.push_back(NewBike(id));
}

// An id outside the tables gets colour 0, both worn and owned, and the range test keeps it from
// indexing past them. Bike 0 comes out wearing colour 18 and owning 17.
UserCarData UserData::NewBike(int id) {
    const bool known = id >= 0 && id < kBikeCount;
    const int equipped = known ? kEquippedColor[static_cast<size_t>(id)] : 0;
    const int owned = known ? kOwnedColor[static_cast<size_t>(id)] : 0;
    return UserCarData(id, false, equipped, UserItemBaseData(owned, true));
}

void UserData::AddGirl() { girls.clear(); }

// Appends without looking for existing records, so a list that already holds bike 15 ends up with
// two. The colours are its own: bike 15 gets 6 here but 2 from NewBike.
void UserData::AddCarForOldVersion() {
    const std::array<std::array<int, 2>, 5> added = {{{15, 6}, {16, 7}, {17, 3}, {18, 10}, {19, 4}}};
    for (const auto& [id, colour] : added) cars.emplace_back(id, false, colour, UserItemBaseData(colour, true));
}

std::vector<std::string> UserData::Normalise() {
    std::vector<std::string> mended;
    // One record per bike: of several with one id, the first unlocked one (else the first) stays.
    for (size_t i = 0; i < cars.size(); ++i) {
        const int id = cars[i].id;
        size_t keep = i;
        for (size_t k = i; k < cars.size(); ++k)
            if (cars[k].id == id && cars[k].isUnlocked) {
                keep = k;
                break;
            }
        bool dropped = false;
        for (size_t k = cars.size(); k-- > i;)
            if (cars[k].id == id && k != keep) {
                if (k < keep) --keep;
                cars.erase(cars.begin() + static_cast<long>(k));
                dropped = true;
            }
        if (dropped) mended.push_back("dropped duplicate records of bike " + std::to_string(id));
    }
    for (int id = 0; id < kBikeCount; ++id) {
        if (FindCar(id)) continue;
        // In id order, as a new player's list is, so lists built from it read 0..19.
        auto at = std::find_if(cars.begin(), cars.end(), [id](const UserCarData& c) { return c.id > id; });
        // Goes in front of the first record with a larger id, or at the end if there is none: with
        // 0, 1, 3 stored, bike 2 lands before 3. Records with ids beyond the standard range are
        // left in place.
        cars.insert(at, NewBike(id));
        mended.push_back("added missing bike " + std::to_string(id));
    }
    // Runs after the missing bikes are added, so bike 0 is sure to exist as the fallback.
    if (!FindCar(currentCar)) {
        mended.push_back("current bike " + std::to_string(currentCar) + " has no record; chose bike 0");
        currentCar = 0;
    }
    return mended;
}

// The pointer leads into `cars` and is null when no record matches. Adding or erasing bikes can
// leave it dangling, so look the bike up again after such a change.
UserCarData* UserData::FindCar(int id) {
    for (auto& c : cars)
        if (c.id == id) return &c;
    return nullptr;
}

// Casting const away is harmless here because the other overload only searches, and the result is
// const again.
const UserCarData* UserData::FindCar(int id) const { return const_cast<UserData*>(this)->FindCar(id); }

void to_json(nlohmann::json& j, const UserItemBaseData& v) { j = {{"id", v.id}, {"isUnlocked", v.isUnlocked}}; }
void from_json(const nlohmann::json& j, UserItemBaseData& v) {
    ReadId(j, v.id);
    Read(j, "isUnlocked", v.isUnlocked);
}

void to_json(nlohmann::json& j, const UserAchievementData& v) { j = {{"id", v.id}, {"isCollected", v.isCollected}}; }
void from_json(const nlohmann::json& j, UserAchievementData& v) {
    ReadId(j, v.id);
    Read(j, "isCollected", v.isCollected);
}

void to_json(nlohmann::json& j, const CollectItemData& v) { j = {{"id", v.id}, {"time", v.time}}; }
void from_json(const nlohmann::json& j, CollectItemData& v) {
    ReadId(j, v.id);
    Read(j, "time", v.time);
}

// These key names are the stored format and have to match those in from_json below. A field
// missing from either side comes back as its default after a reload.
void to_json(nlohmann::json& j, const UserCarData& v) {
    j = nlohmann::json::object();
    j["id"] = v.id;
    j["isUnlocked"] = v.isUnlocked;
    j["brakeID"] = v.brakeID;
    j["tireID"] = v.tireID;
    j["rimID"] = v.rimID;
    j["skinID"] = v.skinID;
    j["colorID"] = v.colorID;
    j["smokeID"] = v.smokeID;
    j["dishBrakeID"] = v.dishBrakeID;
    j["topSpeedLv"] = v.topSpeedLv;
    j["accelLv"] = v.accelLv;
    j["handlingLv"] = v.handlingLv;
    j["nitroLv"] = v.nitroLv;
    j["hp"] = v.hp;
    j["skin"] = v.skin;
    j["color"] = v.color;
    j["smoke"] = v.smoke;
    j["tires"] = v.tires;
    j["rims"] = v.rims;
    j["dishBrakes"] = v.dishBrakes;
}

void from_json(const nlohmann::json& j, UserCarData& v) {
    // Starting from a fresh record gives absent fields the struct's defaults, such as hp 100 and
    // smoke 1, instead of what `v` held before.
    v = UserCarData();
    ReadId(j, v.id);
    Read(j, "isUnlocked", v.isUnlocked);
    Read(j, "brakeID", v.brakeID);
    Read(j, "tireID", v.tireID);
    Read(j, "rimID", v.rimID);
    Read(j, "skinID", v.skinID);
    Read(j, "colorID", v.colorID);
    Read(j, "smokeID", v.smokeID);
    Read(j, "dishBrakeID", v.dishBrakeID);
    Read(j, "topSpeedLv", v.topSpeedLv);
    Read(j, "accelLv", v.accelLv);
    Read(j, "handlingLv", v.handlingLv);
    Read(j, "nitroLv", v.nitroLv);
    Read(j, "hp", v.hp);
    ReadList(j, "skin", v.skin);
    ReadList(j, "color", v.color);
    ReadList(j, "smoke", v.smoke);
    ReadList(j, "tires", v.tires);
    ReadList(j, "rims", v.rims);
    ReadList(j, "dishBrakes", v.dishBrakes);
}

void to_json(nlohmann::json& j, const UserCharacterData& v) {
    j = nlohmann::json::object();
    j["id"] = v.id;
    j["isUnlocked"] = v.isUnlocked;
    j["glassesID"] = v.glassesID;
    j["hairID"] = v.hairID;
    j["setID"] = v.setID;
    j["shirtID"] = v.shirtID;
    j["maskID"] = v.maskID;
    j["pantID"] = v.pantID;
    j["shoesID"] = v.shoesID;
    j["hairColorID"] = v.hairColorID;
    j["glasses"] = v.glasses;
    j["hair"] = v.hair;
    j["hairColor"] = v.hairColor;
    j["set"] = v.set;
    j["shirt"] = v.shirt;
    j["mask"] = v.mask;
    j["pant"] = v.pant;
    j["shoes"] = v.shoes;
}

void from_json(const nlohmann::json& j, UserCharacterData& v) {
    v = UserCharacterData();
    // Uses Read, not ReadId, since the rider is a single record and no list entry: in the tolerant
    // mode a bad id costs just the id, not the whole outfit.
    Read(j, "id", v.id);
    Read(j, "isUnlocked", v.isUnlocked);
    Read(j, "glassesID", v.glassesID);
    Read(j, "hairID", v.hairID);
    Read(j, "setID", v.setID);
    Read(j, "shirtID", v.shirtID);
    Read(j, "maskID", v.maskID);
    Read(j, "pantID", v.pantID);
    Read(j, "shoesID", v.shoesID);
    Read(j, "hairColorID", v.hairColorID);
    // The default items, such as shoes 15, do not survive a missing list: shoesID stays 15, but
    // the owned shoes read as empty.
    ReadList(j, "glasses", v.glasses);
    ReadList(j, "hair", v.hair);
    ReadList(j, "hairColor", v.hairColor);
    ReadList(j, "set", v.set);
    ReadList(j, "shirt", v.shirt);
    ReadList(j, "mask", v.mask);
    ReadList(j, "pant", v.pant);
    ReadList(j, "shoes", v.shoes);
}

void to_json(nlohmann::json& j, const UserData& v) {
    j = nlohmann::json::object();
    j["coin"] = v.coin;
    j["gem"] = v.gem;
    j["km"] = v.km;
    j["currentCar"] = v.currentCar;
    j["currentGirl"] = v.currentGirl;
    j["radaLevelID"] = v.radaLevelID;
    j["shipperLevelID"] = v.shipperLevelID;
    j["bankRopLevelID"] = v.bankRopLevelID;
    j["catchRopLevelID"] = v.catchRopLevelID;
    j["megaRampLevelID"] = v.megaRampLevelID;
    j["zigzagLevelID"] = v.zigzagLevelID;
    j["moutainMoneys"] = v.moutainMoneys;
    j["nitros"] = v.nitros;
    j["gems"] = v.gems;
    j["mission"] = v.mission;
    j["achievements"] = v.achievements;
    j["cars"] = v.cars;
    j["girls"] = v.girls;
    j["character"] = v.character;
}

void from_json(const nlohmann::json& j, UserData& v) {
    // This fills in the standard bikes and one girl, but ReadList empties both lists again. A
    // document without "cars" therefore yields no bikes until Normalise adds them.
    v = UserData();
    Read(j, "coin", v.coin);
    Read(j, "gem", v.gem);
    Read(j, "km", v.km);
    Read(j, "currentCar", v.currentCar);
    Read(j, "currentGirl", v.currentGirl);
    Read(j, "radaLevelID", v.radaLevelID);
    Read(j, "shipperLevelID", v.shipperLevelID);
    Read(j, "bankRopLevelID", v.bankRopLevelID);
    Read(j, "catchRopLevelID", v.catchRopLevelID);
    Read(j, "megaRampLevelID", v.megaRampLevelID);
    Read(j, "zigzagLevelID", v.zigzagLevelID);
    ReadList(j, "moutainMoneys", v.moutainMoneys);
    ReadList(j, "nitros", v.nitros);
    ReadList(j, "gems", v.gems);
    ReadList(j, "mission", v.mission);
    ReadList(j, "achievements", v.achievements);
    ReadList(j, "cars", v.cars);
    ReadList(j, "girls", v.girls);
    // Read does not extend the path itself, so it is set here; a bad hair id is then noted as
    // belonging to "character: " and not to the player record.
    t_where = "character: ";
    const bool rider = Read(j, "character", v.character);
    t_where.clear();
    if (!rider) v.character = UserCharacterData();
}
