#pragma once
// The scene-change overlay on the UI root: every scene change after start-up goes through
// LoadScence. It covers the screen from the call until the new scene is in place.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace engine {
class Image;
}

class UILoading : public engine::Component {
public:
    // The bar that follows the load's progress (optional).
    engine::Ref<engine::Image> fill;

    // Raised before the overlay shows; the city HUD hides its groups, the minimap and the
    // drag area here.
    static inline engine::Event<> OnLoadStarting;

    // Starts loading the scene. Refused with a log line (false) when the name is not a scene
    // of the game or while another load runs. Panels shown on the UI root are hidden, so a
    // button that changes scene never leaves its panel over the next scene.
    bool LoadScence(const std::string& sceneName);
    bool isLoading() const { return !loadingScene_.empty(); }
    const std::string& loadingScene() const { return loadingScene_; }

    // The loading overlay of the live UI root, or null.
    static UILoading* Current();

private:
    engine::Routine Load(std::string sceneName);
    std::string loadingScene_;
};
