#pragma once
// The root of a UI tree. A root canvas covers the screen: its size is the screen size divided
// by the scale factor of its CanvasScaler (1 without one). Layout is computed once per frame
// (in the render phase, headless too) and whenever a reader or a test asks for it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace engine {

class World;

class Canvas : public Component {
public:
    int sortingOrder = 0;

    Canvas();
    ~Canvas() override;

    void Awake() override;
    bool isRootCanvas() const;
    float scaleFactor() const;
    // Canvas size in canvas units.
    Vector2 CanvasSize() const;
    // Screen pixels (origin lower left) to canvas units.
    Vector2 ScreenToCanvas(Vector2 screen) const { return screen / scaleFactor(); }
    Vector2 CanvasToScreen(Vector2 canvas) const { return canvas * scaleFactor(); }

    // Lays out every active root canvas now.
    static void ForceUpdateCanvases();
    // Active root canvases, lowest sorting order first (creation order within one).
    static std::vector<Canvas*> RootCanvases();
    // The same into a list the caller keeps, so a frame allocates nothing once it has grown.
    static void RootCanvases(std::vector<Canvas*>& out);

private:
    World* world_;       // the world it was made in; the registry serves the running one
    uint64_t serial_;    // made order, for canvases on one object
};

}  // namespace engine
