#pragma once
// The round minimap: a top-down picture of the roads, painted once into a texture, seen
// through a disc centred on the follow target (heading up by default), with the player's
// arrow, markers (clamped to the rim when far) and dots (police) that a source fills each
// frame. Fades in and out on real time through the canvas group of its object.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/ui/MeshGraphic.h"

namespace engine {

class GameObject;
class Texture;
class Transform;

// Paints the map picture. World X maps to the texture's x, world Z to its rows (first row
// south). A strip of rows above the map holds a white patch that flat shapes sample.
class MinimapPainter {
public:
    MinimapPainter(Rect worldArea, int width, int height, Color background);
    void FillRect(const Rect& worldRect, const Color& c);
    void FillCircle(const Vector2& worldCentre, float worldRadius, const Color& c);
    // A segment `worldWidth` wide with round ends.
    void Line(const Vector2& a, const Vector2& b, float worldWidth, const Color& c);
    // Points use x and z.
    void Polyline(const std::vector<Vector3>& points, float worldWidth, const Color& c);
    std::shared_ptr<Texture> Finish();

    static constexpr int kStripRows = 8;

private:
    Vector2 ToPixel(const Vector2& world) const;
    void Blend(int x, int y, const Color& c, float coverage);
    Rect area_;
    int width_, height_;
    std::shared_ptr<Texture> texture_;
};

struct MinimapDot {
    Vector3 position{0.0f};
    Color color{0.9f, 0.1f, 0.1f, 1.0f};
};

class Minimap : public MeshGraphic {
public:
    // World units from the centre to the rim.
    float viewRadius = 160.0f;
    bool rotateWithTarget = true;
    Color borderColor{0.08f, 0.09f, 0.11f, 0.95f};
    float borderWidth = 7.0f;  // canvas units
    Color arrowColor{1.0f, 0.78f, 0.1f, 1.0f};
    float arrowSize = 26.0f;
    float dotSize = 12.0f;
    // Filled each frame with the dots to show (police cars).
    std::function<void(std::vector<MinimapDot>&)> dotSource;

    // The painted picture (MinimapPainter::Finish) and the world area it covers.
    void SetMap(std::shared_ptr<Texture> map, const Rect& worldArea);
    const Rect& worldArea() const { return area_; }
    void SetFollowTarget(GameObject* target);
    GameObject* followTarget() const { return target_.Get(); }

    int AddMarker(GameObject* target, const Color& color, float size = 16.0f, bool clampToRim = true);
    int AddMarker(const Vector3& position, const Color& color, float size = 16.0f, bool clampToRim = true);
    void RemoveMarker(int id);
    void ClearMarkers();
    int markerCount() const { return static_cast<int>(markers_.size()); }

    // Switches the object on if needed and fades its canvas group to 1 (or 0) in `seconds` of
    // real time. Fading out leaves the object on, invisible.
    void FadeIn(float seconds = 0.3f);
    void FadeOut(float seconds = 0.3f);
    float alpha() const;
    bool fading() const { return fadeTime_ < fadeDuration_; }

    // Where a world point shows, relative to the disc's centre in canvas units; false when it
    // lies beyond the rim (with clampToRim the point is then put on the rim).
    bool WorldToMap(const Vector3& world, Vector2& out, bool clampToRim) const;
    // Centre and heading of the view (the target's, else the last ones).
    Vector3 viewCentre() const;

    void Awake() override;
    void Update() override;
    void PopulateMesh(std::vector<UIVertex>& out) const override;

private:
    struct Marker {
        int id;
        Ref<GameObject> target;
        bool tracksObject;
        Vector3 position;
        Color color;
        float size;
        bool clamp;
    };
    Vector2 Uv(const Vector3& world) const;
    Vector2 WhiteUv() const;
    void Basis(Vector3& right, Vector3& forward) const;

    Rect area_{0.0f, 0.0f, 1.0f, 1.0f};
    int texW_ = 1, texH_ = 1;
    Ref<GameObject> target_;
    mutable Vector3 lastCentre_{0.0f};
    mutable Vector3 lastForward_{0.0f, 0.0f, 1.0f};
    std::vector<Marker> markers_;
    int nextId_ = 1;
    float fadeFrom_ = 1.0f, fadeTo_ = 1.0f, fadeTime_ = 0.0f, fadeDuration_ = 0.0f;
    mutable std::vector<MinimapDot> dots_;
};

}  // namespace engine
