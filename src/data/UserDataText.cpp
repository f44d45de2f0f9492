/*
 * Prints a UserData tree as compact JSON by appending to a caller's string. The public function
 * wraps that string in an Out and hands it the whole record; the Value overloads then call one
 * another down through lists and nested records to the plain numbers. Larger records go through
 * field tables walked by WriteObject, while the three small ones are assembled in a stack buffer
 * by Pair. Both routes keep one rule: keys come out in byte order.
 */
#include "data/UserDataText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// Appends JSON values as the library's compact dump prints them.
class Out {
public:
    explicit Out(std::string& s) : s_(s) {}
    void Char(char c) { s_.push_back(c); }
    void Raw(std::string_view text) { s_.append(text); }
    void Value(int v) {
        // The longest int, -2147483648, takes 11 characters, so the conversion fits and its error
        // code needs no look.
        char b[16];
        const auto r = std::to_chars(b, b + sizeof b, v);
        s_.append(b, r.ptr);
    }
    void Value(bool v) { s_.append(v ? "true" : "false"); }
    // The library's shortest round-trip form ("12.0", "0.1", "1e+20"), "null" when not finite.
    void Value(float f) {
        // The digits printed are those of the widened double: 0.1f gives 0.10000000149011612,
        // while 12.0f gives 12.0.
        const double d = f;
        // JSON has no form for infinity or NaN, and the digit routine below takes finite values
        // only.
        if (!std::isfinite(d)) {
            s_.append("null");
            return;
        }
        char b[64];
        char* end = nlohmann::detail::to_chars(b, b + sizeof b, d);
        s_.append(b, end);
    }
    template <class T>
    void Value(const std::vector<T>& list);
    void Value(const UserItemBaseData& v);
    void Value(const UserAchievementData& v);
    void Value(const CollectItemData& v);
    void Value(const UserCarData& v);
    void Value(const UserCharacterData& v);
    void Value(const UserData& v);

private:
    std::string& s_;
};

// One field of a record: its stored name and how to write it.
template <class T>
struct Field {
    std::string_view name;
    void (*write)(Out&, const T&);
    std::string key = {};  // "name": as printed
};

// The library's objects print their keys in byte order; the tables are sorted once so.
template <class T>
std::vector<Field<T>> Sorted(std::initializer_list<Field<T>> fields) {
    std::vector<Field<T>> out(fields);
    // string_view compares bytes, so capitals go before small letters and a prefix before the
    // longer name: dishBrakeID precedes dishBrakes, and skin precedes skinID.
    std::sort(out.begin(), out.end(), [](const Field<T>& a, const Field<T>& b) { return a.name < b.name; });
    for (auto& f : out) f.key = "\"" + std::string(f.name) + "\":";
    return out;
}

template <class T>
void WriteObject(Out& o, const T& v, const std::vector<Field<T>>& fields) {
    o.Char('{');
    bool first = true;
    for (const Field<T>& f : fields) {
        if (!first) o.Char(',');
        first = false;
        o.Raw(f.key);
        f.write(o, v);
    }
    o.Char('}');
}

// The member's own name becomes the stored key, so renaming a member changes the saved format. The
// lambda captures nothing, which lets it convert to the plain function pointer in Field.
#define MM_FIELD(Type, name) Field<Type>{#name, [](Out& o, const Type& v) { o.Value(v.name); }, {}}

template <class T>
void Out::Value(const std::vector<T>& list) {
    Char('[');
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) Char(',');
        Value(list[i]);
    }
    Char(']');
}

// The small records, by far the most numerous, in one piece each (their keys are in byte
// order as written).
template <class T, class F>
void Pair(std::string& s, std::string_view open, int id, std::string_view middle, F&& second) {
    // Longest case: 6 characters of opening, 11 of id, 15 for the isCollected key, 5 for false and
    // the brace make 38 of the 64. Count again when a key or value grows, as the copies check no
    // bound.
    char b[64];
    char* p = std::copy(open.begin(), open.end(), b);
    p = std::to_chars(p, b + 24, id).ptr;
    p = std::copy(middle.begin(), middle.end(), p);
    p = second(p);
    *p++ = '}';
    s.append(b, p);
}

// An id of 7 that is unlocked becomes {"id":7,"isUnlocked":true}.
void Out::Value(const UserItemBaseData& v) {
    Pair<UserItemBaseData>(s_, "{\"id\":", v.id, ",\"isUnlocked\":", [&](char* p) {
        const std::string_view t = v.isUnlocked ? "true" : "false";
        return std::copy(t.begin(), t.end(), p);
    });
}

void Out::Value(const UserAchievementData& v) {
    Pair<UserAchievementData>(s_, "{\"id\":", v.id, ",\"isCollected\":", [&](char* p) {
        const std::string_view t = v.isCollected ? "true" : "false";
        return std::copy(t.begin(), t.end(), p);
    });
}

void Out::Value(const CollectItemData& v) {
    Pair<CollectItemData>(s_, "{\"id\":", v.id, ",\"time\":", [&](char* p) { return std::to_chars(p, p + 12, v.time).ptr; });
}

void Out::Value(const UserCarData& v) {
    using C = UserCarData;
    // Members may be listed in whatever order, since Sorted arranges the table once, on the first
    // call. A member missing here is left out of the text without any error.
    static const auto fields = Sorted<C>({
        MM_FIELD(C, id),         MM_FIELD(C, isUnlocked), MM_FIELD(C, brakeID),    MM_FIELD(C, tireID),
        MM_FIELD(C, rimID),      MM_FIELD(C, skinID),     MM_FIELD(C, colorID),    MM_FIELD(C, smokeID),
        MM_FIELD(C, dishBrakeID), MM_FIELD(C, topSpeedLv), MM_FIELD(C, accelLv),   MM_FIELD(C, handlingLv),
        MM_FIELD(C, nitroLv),    MM_FIELD(C, hp),         MM_FIELD(C, skin),       MM_FIELD(C, color),
        MM_FIELD(C, smoke),      MM_FIELD(C, tires),      MM_FIELD(C, rims),       MM_FIELD(C, dishBrakes),
    });
    WriteObject(*this, v, fields);
}

void Out::Value(const UserCharacterData& v) {
    using C = UserCharacterData;
    static const auto fields = Sorted<C>({
        MM_FIELD(C, id),        MM_FIELD(C, isUnlocked), MM_FIELD(C, glassesID), MM_FIELD(C, hairID),
        MM_FIELD(C, setID),     MM_FIELD(C, shirtID),    MM_FIELD(C, maskID),    MM_FIELD(C, pantID),
        MM_FIELD(C, shoesID),   MM_FIELD(C, hairColorID), MM_FIELD(C, glasses),  MM_FIELD(C, hair),
        MM_FIELD(C, hairColor), MM_FIELD(C, set),        MM_FIELD(C, shirt),     MM_FIELD(C, mask),
        MM_FIELD(C, pant),      MM_FIELD(C, shoes),
    });
    WriteObject(*this, v, fields);
}

void Out::Value(const UserData& v) {
    using D = UserData;
    static const auto fields = Sorted<D>({
        MM_FIELD(D, coin),           MM_FIELD(D, gem),             MM_FIELD(D, km),
        MM_FIELD(D, currentCar),     MM_FIELD(D, currentGirl),     MM_FIELD(D, radaLevelID),
        MM_FIELD(D, shipperLevelID), MM_FIELD(D, bankRopLevelID),  MM_FIELD(D, catchRopLevelID),
        MM_FIELD(D, megaRampLevelID), MM_FIELD(D, zigzagLevelID),  MM_FIELD(D, moutainMoneys),
        MM_FIELD(D, nitros),         MM_FIELD(D, gems),            MM_FIELD(D, mission),
        MM_FIELD(D, achievements),   MM_FIELD(D, cars),            MM_FIELD(D, girls),
        MM_FIELD(D, character),
    });
    WriteObject(*this, v, fields);
}

#undef MM_FIELD

}  // namespace

// The text grows in `out` itself, not in a temporary, so an exception on the way leaves it cut
// short.
void WriteUserDataText(const UserData& record, std::string& out) {
    out.clear();
    Out o(out);
    o.Value(record);
}
