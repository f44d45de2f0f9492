#pragma once
// The engine's graphics quality level: an index into its quality levels (0 to 4). The
// renderer reads it (draw distance, post-processing); a value outside the levels is clamped
// with a warning.
#include <string>

namespace engine {

class QualitySettings {
public:
    static constexpr int kLevelCount = 5;

    static int GetQualityLevel();
    static void SetQualityLevel(int level);
    static const char* LevelName(int level);
    // What the current level asks of the renderer: the cameras' far planes are scaled by the
    // draw distance (1 at Medium, the cameras as set), and the lowest two levels skip the
    // post-processing pass.
    static float DrawDistanceScale();
    static bool PostProcessing();
};

}  // namespace engine
