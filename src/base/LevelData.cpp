/*
 * Computes the progress a level costs and spends it, one level per call.
 */
#include "base/LevelData.h"

#include <cmath>

float LevelData::processComplete() const {
    // Base 1000, step 200 and scale 1 at level 3 cost 1000 + 600 = 1600.
    return static_cast<float>(processBase) +
           std::floor(processScale * static_cast<float>(processStep * level()));
}

float LevelData::currentProcessPercent() const {
    const float complete = processComplete();
    if (!(complete > 0.0f)) return 0.0f;
    return process() / complete;
}

void LevelData::LevelUp() {
    if (!isLevelUp()) return;
    // Read before _level changes, since the cost depends on it.
    const float complete = processComplete();
    process(process() - complete);
    _level = level() + 1;
}
