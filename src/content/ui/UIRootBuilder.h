#pragma once
// The UI root ("UIInstance"): one canvas, kept across scenes, with every screen and popup.
#include <string>
#include <vector>

class UIInstance;

// Builds the root when none is live; answers the live one.
UIInstance* BuildUIRoot();

// The paths of every screen and popup built on the root, in the order the gallery shows them.
std::vector<std::string> UIRootPanels();
