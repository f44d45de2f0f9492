#pragma once
// The display as the UI sees it: pixel size, dots per inch and the safe area. The window layer
// sets these; headless runs keep the defaults (1080 x 1920 portrait, 420 dpi).
#include "platform/math/Rect.h"

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // In pixels; the whole screen unless set.
    static Rect safeArea();
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);
    static void SetSafeArea(const Rect& area);
    static void ResetSafeArea();
};

}  // namespace engine
