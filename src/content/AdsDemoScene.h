#pragma once
// The ads package's test scene: start the ads stack and load, show and hide every format by hand.
// Not part of the game's scene flow; reached with --scene AdsDemo.
inline constexpr const char* kAdsDemoSceneName = "AdsDemo";
void RegisterAdsDemoScene();
