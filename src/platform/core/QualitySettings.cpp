/*
 * Keeps one process-wide quality level, clamped when set, and derives the draw distance scale and
 * the post-processing switch from it on each read.
 */
#include "platform/core/QualitySettings.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {
namespace {
int g_level = 2;
}  // namespace

int QualitySettings::GetQualityLevel() { return g_level; }

void QualitySettings::SetQualityLevel(int level) {
    // A request for 7 warns and stores 4; a request for -1 warns and stores 0.
    const int clamped = std::clamp(level, 0, kLevelCount - 1);
    if (clamped != level)
        Debug::LogWarning("QualitySettings: there is no quality level " + std::to_string(level) + "; using " +
                          std::to_string(clamped));
    g_level = clamped;
}

const char* QualitySettings::LevelName(int level) {
    static const char* names[kLevelCount] = {"Very Low", "Low", "Medium", "High", "Very High"};
    // Unlike the setter, an index outside the table is not clamped but gives an empty name.
    return level >= 0 && level < kLevelCount ? names[level] : "";
}

float QualitySettings::DrawDistanceScale() {
    static const float scales[kLevelCount] = {0.5f, 0.7f, 1.0f, 1.25f, 1.5f};
    return scales[std::clamp(g_level, 0, kLevelCount - 1)];
}

bool QualitySettings::PostProcessing() { return g_level >= 2; }

}  // namespace engine
