#include "base/LevelData.h"

#include <cmath>
#include <limits>

float LevelData::processComplete() const {
    // In double: a stored step and level can multiply past the int range, and the sum past the
    // float range; either saturates.
    const double complete = static_cast<double>(processBase) +
                            std::floor(static_cast<double>(processScale) *
                                       (static_cast<double>(processStep) * static_cast<double>(level())));
    constexpr double hi = std::numeric_limits<float>::max();
    if (std::isnan(complete)) return 0.0f;
    return static_cast<float>(complete < -hi ? -hi : complete > hi ? hi : complete);
}

float LevelData::currentProcessPercent() const {
    const float complete = processComplete();
    if (!(complete > 0.0f)) return 0.0f;
    return process() / complete;
}

void LevelData::LevelUp() {
    if (!isLevelUp()) return;
    const float complete = processComplete();
    process(process() - complete);
    const int now = level();
    if (now < std::numeric_limits<int>::max()) _level = now + 1;
}
