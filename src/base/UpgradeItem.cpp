/*
 * Computes the price at the current level and the value gained per level from the item's curve
 * fields.
 */
#include "base/UpgradeItem.h"

#include <cmath>
#include <limits>

int UpgradeItem::price() {
    // With the default fields at level 3 this is 1.0 * (3 * 100) + 1000 = 1300.
    const double p = std::floor(static_cast<double>(priceScale) *
                                    (static_cast<double>(currentLevel()) * static_cast<double>(priceStep)) +
                                static_cast<double>(priceBase));
    // Saturate instead of overflowing the int on an extreme curve.
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // NaN fails both comparisons and has no defined conversion to int, so it is tested first.
    _price = std::isnan(p) ? 0 : static_cast<int>(p < lo ? lo : p > hi ? hi : p);
    return _price;
}

float UpgradeItem::valueStep() const {
    if (maxLevel == 0) return 0.0f;
    return (valueMax - valueBase) / static_cast<float>(maxLevel);
}
