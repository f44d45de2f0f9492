#pragma once
// The executable's hooks of the screens: the "screen" summary field (the topmost panel shown on
// the UI root), and the gallery option that photographs every screen and popup.
#include <string>

// The name of the topmost visible panel of the UI root, "-" when none.
std::string TopmostScreen();

void RegisterGameUiHooks();
