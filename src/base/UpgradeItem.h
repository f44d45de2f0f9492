/*
 * Keeps an item's name, id and level in a base record and adds the price and value settings in a
 * derived one. Values are not stored but worked out from the level on each call, along a straight
 * line that starts at valueBase and climbs by valueStep() per level. Both records list their
 * fields to a visitor through GdFields.
 */
#pragma once
// The framework's upgrade template: a level with a price curve and a value curve.
#include <cstdint>
#include <string>

#include "base/CurrencyType.h"

class UpgradeItemSave {
public:
    static constexpr const char* kGdType = "UpgradeItemSave";
    static constexpr std::uint32_t kGdVersion = 1;
    std::string name;
    std::string id;
    int _currentLevel = 0;

    virtual ~UpgradeItemSave() = default;
    int currentLevel() const { return _currentLevel; }
    // Stores the level as given, with no clamp: a caller that must stay within maxLevel checks
    // isMax() first.
    void currentLevel(int v) { _currentLevel = v; }

    template <class A>
    void GdFields(A& a) {
        a.Field("name", name);
        a.Field("id", id);
        a.Field("_currentLevel", _currentLevel);
    }
};

class UpgradeItem : public UpgradeItemSave {
public:
    static constexpr const char* kGdType = "UpgradeItem";
    static constexpr std::uint32_t kGdVersion = 1;
    int maxLevel = 10;
    CurrencyType updateType = CurrencyType::Soft;
    int priceBase = 1000;
    int priceStep = 100;
    float priceScale = 1.0f;
    int _price = 0;
    int pay = 1;
    CurrencyType currencyType = CurrencyType::Soft;
    float valueBase = 250.0f;
    float valueMax = 270.0f;
    int rewardPointBase = 50;

    int price();
    // 0 for a curve without levels.
    float valueStep() const;
    // Level 0 gives valueBase itself; with a step of 2, level 3 gives 250 + 2 * 3 = 256.
    float currentValue() const { return valueBase + valueStep() * static_cast<float>(currentLevel()); }
    float rewardPoint() const { return currentValue(); }
    // The level after the current one in float, as the last level of the int range has none.
    float nextValue() const { return valueBase + valueStep() * (static_cast<float>(currentLevel()) + 1.0f); }
    float maxValue() const { return valueBase + valueStep() * static_cast<float>(maxLevel); }
    float changedValue() const { return nextValue() - currentValue(); }
    // A level past maxLevel, say after maxLevel was lowered, still counts as full.
    bool isMax() const { return currentLevel() >= maxLevel; }

    template <class A>
    void GdFields(A& a) {
        // The qualified call is needed because this GdFields hides the base one; the base fields
        // are visited first.
        UpgradeItemSave::GdFields(a);
        a.Field("maxLevel", maxLevel);
        a.Field("updateType", updateType);
        a.Field("priceBase", priceBase);
        a.Field("priceStep", priceStep);
        a.Field("priceScale", priceScale);
        a.Field("_price", _price);
        a.Field("pay", pay);
        a.Field("currencyType", currencyType);
        a.Field("valueBase", valueBase);
        a.Field("valueMax", valueMax);
        a.Field("rewardPointBase", rewardPointBase);
    }
};
