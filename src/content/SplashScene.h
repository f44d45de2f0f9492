#pragma once
// The executable's first scene: the start-up splash with its loading overlay, toast, ads
// facade (with the AdMob network) and brand screen.
inline constexpr const char* kSplashSceneName = "Splash";
// Where the splash goes: the boot scene, which chooses the first scene.
inline constexpr const char* kSplashTargetScene = "Boot";
void RegisterSplashScene();
// The loading overlay and the toast on their own canvas, kept across scene loads.
void BuildGlobalOverlays();
