#pragma once
// The engine's graphics quality level: an index into its quality levels (0 to 4). The
// renderer reads it; a value outside the levels is clamped with a warning.
#include <string>

namespace engine {

class QualitySettings {
public:
    static constexpr int kLevelCount = 5;

    static int GetQualityLevel();
    static void SetQualityLevel(int level);
    static const char* LevelName(int level);
};

}  // namespace engine
