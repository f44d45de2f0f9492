/*
 * Keeps one item of the list current and answers queries by walking the list in order through
 * First, or by drawing from a shuffled copy of the matching handles through Shuffled. Look-ups by
 * id or name and GetDiffirentBy fall back to current(), which may itself mark an item owned and
 * selected; queries built on Pick return null when nothing matches. Saving copies the earned state
 * into plain ItemData records and loading writes it back by id, so ids must be set and distinct
 * first.
 */
#pragma once
// The framework's item-list data asset: a list of items of one type with a current selection,
// look-ups by id, name, ownership and unlock kind, and the small save list of what the player
// earned. Entries are shared handles; a null entry is skipped everywhere.
#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ItemData.h"
#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/TypeName.h"
#include "platform/math/Random.h"

template <class T>
class ItemDatas {
    static_assert(std::is_base_of_v<ItemData, T>, "an item list holds items");

public:
    using Item = std::shared_ptr<T>;

    Item _current;
    std::vector<Item> list;
    // Shared by every list of the same item type.
    static inline engine::Event<T*> OnChanged;

    virtual ~ItemDatas() = default;

    // A read that can write: it keeps a named _current, else takes the first selected and owned
    // item, then the first owned, then the first non-null one. The result is marked owned, so in a
    // list where nothing is owned the first item becomes the player's. OnChanged is not raised
    // here.
    Item current() {
        if (!_current || _current->name.empty()) _current = First([](const T& i) { return i.isSelected && i.isOwner; });
        if (!_current) _current = First([](const T& i) { return i.isOwner; });
        if (!_current) _current = First([](const T&) { return true; });
        if (_current) {
            _current->isOwner = true;
            _current->isSelected = true;
        }
        return _current;
    }

    // Compares handles, so setting the same item again does nothing. Null clears the selection
    // without an event; otherwise _current and both flags are updated before subscribers run.
    // Ownership is left as it was.
    void current(const Item& value) {
        if (value == _current) return;
        if (_current) _current->isSelected = false;
        _current = value;
        if (!value) return;
        value->isSelected = true;
        engine::Debug::Log(engine::ShortTypeName<T>() + " Current OnChanged " + value->id);
        OnChanged.Invoke(value.get());
    }

    Item favorite() const {
        Item best;
        // The strict comparison keeps the earlier item on a tie: counts 3, 7, 7 give the second
        // item.
        for (const Item& i : list)
            if (i && (!best || i->count > best->count)) best = i;
        return best;
    }

    void SetChanged(T* item) { OnChanged.Invoke(item); }

    Item GetById(const std::string& id) {
        if (Item i = First([&](const T& x) { return x.id == id; })) return i;
        return current();
    }
    Item GetByname(const std::string& name) {
        if (Item i = First([&](const T& x) { return x.name == name; })) return i;
        return current();
    }

    // Given an item, the pick is random; without one it is the first match in list order. With no
    // match, current() may return the very item passed in.
    Item GetDiffirentBy(const ItemData* itemData, bool isUnlocked) {
        Item found;
        if (itemData) {
            auto pool = Shuffled([&](const T& x) { return x.id != itemData->id && x.isUnlocked == isUnlocked; });
            if (!pool.empty()) found = pool.front();
        } else {
            found = First([&](const T& x) { return x.isUnlocked == isUnlocked; });
        }
        return found ? found : current();
    }

    std::vector<Item> GetAllDiffirentBy(const ItemData* itemData) {
        // A null argument excludes nothing. The shuffle works on a copy, so list keeps its order.
        return Shuffled([&](const T& x) { return !itemData || x.id != itemData->id; });
    }

    Item GetNotUnlocked(bool random) { return Pick(random, [](const T& x) { return !x.isUnlocked; }); }
    Item GetNotUnlockedBy(CurrencyType unlockType, bool random) {
        return Pick(random, [&](const T& x) { return !x.isUnlocked && Matches(x, unlockType); });
    }
    Item GetUnlockedBy(CurrencyType unlockType, bool random) {
        return Pick(random, [&](const T& x) { return x.isUnlocked && Matches(x, unlockType); });
    }
    Item GetOwnerBy(CurrencyType unlockType, bool random) {
        return Pick(random, [&](const T& x) { return x.isOwner && Matches(x, unlockType); });
    }

    // What the player earned, one small record per item; nothing without items.
    std::optional<std::vector<ItemData>> saveList() const {
        if (list.empty()) return std::nullopt;
        std::vector<ItemData> out;
        for (const Item& i : list) {
            if (!i || !(i->isUnlocked || i->isOwnerPay > 0 || i->isOwner)) continue;
            ItemData s;
            s.id = i->id;
            s.isUnlocked = i->isUnlocked;
            s.isOwner = i->isOwner;
            s.isSelected = i->isSelected;
            s.count = i->count;
            s.isOwnerBy = i->isOwnerBy;
            s.isOwnerPay = i->isOwnerPay;
            out.push_back(std::move(s));
        }
        return out;
    }

    // A null save list (nothing stored yet) changes nothing.
    void UpdateFromSaveData(const std::vector<ItemData>* saved) {
        if (!saved) return;
        for (const ItemData& s : *saved) {
            Item i = First([&](const T& x) { return x.id == s.id; });
            // Ids not in the list are skipped, and items without a record keep their present
            // state.
            if (!i) continue;
            i->count = s.count;
            i->isOwnerBy = s.isOwnerBy;
            i->isOwnerPay = s.isOwnerPay;
            i->isSelected = s.isSelected;
            i->isUnlocked = s.isUnlocked;
            i->isOwner = s.isOwner;
        }
        if (Item c = current()) c->isSelected = true;
    }

    virtual void UpdateIdByName() {
        for (const Item& i : list) {
            if (!i) continue;
            std::string id;
            for (char ch : i->name) {
                // tolower is undefined for negative char values, hence the unsigned cast. "Red
                // Car-2" becomes "red_car_2"; equal names give equal ids.
                const auto u = static_cast<unsigned char>(ch);
                id.push_back(ch == ' ' || ch == '-' ? '_' : static_cast<char>(std::tolower(u)));
            }
            const auto first = id.find_first_not_of(" \t\r\n");
            const auto last = id.find_last_not_of(" \t\r\n");
            i->id = first == std::string::npos ? std::string() : id.substr(first, last - first + 1);
        }
    }
    virtual void UpdateIndex() {
        // Null entries still take up a position: item, null, item gives indexes 0 and 2.
        for (std::size_t n = 0; n < list.size(); ++n)
            if (list[n]) list[n]->index = static_cast<int>(n);
    }
    // Selection flags and _current stay, so the next current() call marks a named _current as
    // owned again.
    virtual void ResetData() {
        for (const Item& i : list) {
            if (!i) continue;
            i->count = 0;
            i->isUnlocked = false;
            i->isOwner = false;
            i->isOwnerPay = 0;
        }
    }

private:
    // Soft means no filter here, while Level accepts just the items whose unlock is Level.
    static bool Matches(const T& x, CurrencyType unlockType) {
        return unlockType == CurrencyType::Soft || x.unlock == unlockType;
    }
    template <class F>
    Item First(F match) const {
        for (const Item& i : list)
            if (i && match(*i)) return i;
        return nullptr;
    }
    template <class F>
    std::vector<Item> Shuffled(F match) const {
        std::vector<Item> pool;
        for (const Item& i : list)
            if (i && match(*i)) pool.push_back(i);
        auto& rng = engine::Random::Global();
        // Fisher-Yates from the end: each step swaps the last open slot with an index from 0 to n
        // - 1, so Range must exclude its upper bound.
        for (std::size_t n = pool.size(); n > 1; --n)
            std::swap(pool[n - 1], pool[static_cast<std::size_t>(rng.Range(0, static_cast<int>(n)))]);
        return pool;
    }
    template <class F>
    Item Pick(bool random, F match) const {
        if (!random) return First(match);
        auto pool = Shuffled(match);
        return pool.empty() ? nullptr : pool.front();
    }
};
