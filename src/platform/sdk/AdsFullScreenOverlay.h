#pragma once
// What the ads SDK stand-in draws in a window while a full-screen ad is up: a top-most canvas
// with a dark full-screen image, the title "Test Ad <unit id>" and a close button. The ad closes
// when the player clicks it; headless runs build none and close after the scripted duration.
#include <functional>
#include <string>

namespace engine {

class GameObject;

class AdsFullScreenOverlay {
public:
    static constexpr const char* kRootName = "AdsSdkOverlay";
    static constexpr int kSortingOrder = 32000;

    // The overlay's root ("AdsSdkOverlay" with "background", "title" and "closeButton"), kept
    // across scene loads. `onClose` runs on the first click; the overlay is gone by then.
    static GameObject* Build(const std::string& unitId, std::function<void()> onClose);
};

}  // namespace engine
