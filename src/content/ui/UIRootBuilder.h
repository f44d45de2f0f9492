#pragma once
// The UI root ("UIInstance"): one canvas, kept across scenes, with every screen and popup.
#include <string>
#include <vector>

class UIInstance;

// The root's canvas order: above every scene canvas (0), below the ads overlay.
inline constexpr int kUIRootSortingOrder = 100;

// Builds the root when none is live; answers the live one.
UIInstance* BuildUIRoot();

// The paths of every screen and popup built on the root, in the order the gallery shows them.
std::vector<std::string> UIRootPanels();
