/*
 * Keeps the display values in file-level variables shared by all callers; setters notify nobody,
 * so readers must ask again.
 */
#include "platform/ui/Screen.h"

namespace engine {
namespace {
int g_width = 1080;
int g_height = 1920;
float g_dpi = 420.0f;
bool g_hasSafeArea = false;
Rect g_safeArea;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
float Screen::dpi() { return g_dpi; }
Rect Screen::safeArea() {
    // The fallback follows SetResolution(), while an area that was set stays unchanged until it is
    // replaced or reset.
    return g_hasSafeArea ? g_safeArea : Rect{0.0f, 0.0f, static_cast<float>(g_width), static_cast<float>(g_height)};
}
void Screen::SetResolution(int width, int height) {
    g_width = width < 0 ? 0 : width;
    g_height = height < 0 ? 0 : height;
}
void Screen::SetDpi(float dpi) { g_dpi = dpi; }
void Screen::SetSafeArea(const Rect& area) {
    g_safeArea = area;
    g_hasSafeArea = true;
}
void Screen::ResetSafeArea() { g_hasSafeArea = false; }

}  // namespace engine
