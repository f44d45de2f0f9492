/*
 * Paints a top-down picture of a world area into a texture, then draws a round window of it as UI
 * geometry with border, markers, dots and the player's arrow. The painter works in pixels with
 * antialiased coverage and adds a strip of rows above the map for a white patch, so textured and
 * flat-coloured triangles share one texture. The drawing order of the painter's calls is the
 * layering; Finish comes last, and its texture goes to SetMap with the same world area. From then
 * on, WorldToMap and Uv turn world points into screen offsets and texture coordinates around the
 * centre and heading of the followed object.
 */
#include "platform/city/Minimap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/render/Texture.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace engine {

MinimapPainter::MinimapPainter(Rect worldArea, int width, int height, Color background)
    : area_(worldArea), width_(std::max(8, width)), height_(std::max(8, height)) {
    // ToPixel divides by both sizes, so an empty area is widened to one unit.
    if (area_.width <= 0.0f) area_.width = 1.0f;
    if (area_.height <= 0.0f) area_.height = 1.0f;
    texture_ = std::make_shared<Texture>(width_, height_ + kStripRows);
    texture_->name = "Minimap";
    texture_->repeat = false;
    texture_->Fill(background);
}

// The second component of `w` is world z, since the map looks down the y axis. With an area
// starting at x = -100 and 200 wide on a 256 pixel map, x = 0 lands on pixel 128.
Vector2 MinimapPainter::ToPixel(const Vector2& w) const {
    return {(w.x - area_.x) / area_.width * static_cast<float>(width_),
            (w.y - area_.y) / area_.height * static_cast<float>(height_)};
}

// Mixes a colour into one pixel by coverage times its alpha. The bounds use height_, not the
// texture's full height, so drawing never touches the strip above the map. The pixel ends up
// opaque whatever the alpha of `c`.
void MinimapPainter::Blend(int x, int y, const Color& c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0.0f) return;
    auto& px = texture_->mutablePixels();
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    const float a = std::clamp(coverage * c.a, 0.0f, 1.0f);
    const float src[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k) {
        const float dst = px[i + static_cast<size_t>(k)] / 255.0f;
        px[i + static_cast<size_t>(k)] =
            static_cast<uint8_t>(std::lround(std::clamp(dst + (src[k] - dst) * a, 0.0f, 1.0f) * 255.0f));
    }
    px[i + 3] = 255;
}

// Each pixel is weighted by the share of it the rectangle covers. A span from 2.25 to 4.5 gives
// pixels 2, 3 and 4 the weights 0.75, 1 and 0.5; pixel 5, reached by the ceil, gets 0 and Blend
// drops it.
void MinimapPainter::FillRect(const Rect& r, const Color& c) {
    const Vector2 a = ToPixel({r.xMin(), r.yMin()}), b = ToPixel({r.xMax(), r.yMax()});
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x))));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max(a.x, b.x))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y))));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max(a.y, b.y))));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Partial cover at the edges keeps small blocks from jumping a pixel.
            const float cx = std::clamp(std::min(static_cast<float>(x) + 1.0f, std::max(a.x, b.x)) -
                                            std::max(static_cast<float>(x), std::min(a.x, b.x)),
                                        0.0f, 1.0f);
            const float cy = std::clamp(std::min(static_cast<float>(y) + 1.0f, std::max(a.y, b.y)) -
                                            std::max(static_cast<float>(y), std::min(a.y, b.y)),
                                        0.0f, 1.0f);
            Blend(x, y, c, cx * cy);
        }
}

// A segment of no length: every pixel then measures its distance to the centre, which leaves a
// disc.
void MinimapPainter::FillCircle(const Vector2& centre, float radius, const Color& c) { Line(centre, centre, radius * 2.0f, c); }

void MinimapPainter::Line(const Vector2& wa, const Vector2& wb, float worldWidth, const Color& c) {
    const Vector2 a = ToPixel(wa), b = ToPixel(wb);
    // The width is scaled by the horizontal pixels per unit only. The floor of half a pixel keeps
    // thin roads from vanishing.
    const float half = std::max(0.5f, worldWidth * 0.5f / area_.width * static_cast<float>(width_));
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - half - 1)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + half + 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - half - 1)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + half + 1)));
    const Vector2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // Nearest point of the segment to the pixel's centre. Clamping t rounds the ends, and
            // the zero-length case avoids dividing by zero.
            const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
            const Vector2 d = p - (a + ab * t);
            // Coverage falls from 1 to 0 over one pixel around the edge: with half = 2 it is 1 at
            // distance 1.5, 0.5 at 2 and 0 at 2.5. The extra pixel in the loop bounds leaves room
            // for this.
            Blend(x, y, c, std::clamp(half + 0.5f - std::sqrt(glm::dot(d, d)), 0.0f, 1.0f));
        }
}

// The round ends of neighbouring segments overlap and close the joints, so a translucent colour is
// blended twice there. Fewer than two points draw nothing.
void MinimapPainter::Polyline(const std::vector<Vector3>& pts, float worldWidth, const Color& c) {
    for (size_t i = 0; i + 1 < pts.size(); ++i) Line({pts[i].x, pts[i].z}, {pts[i + 1].x, pts[i + 1].z}, worldWidth, c);
}

std::shared_ptr<Texture> MinimapPainter::Finish() {
    // The white patch that flat shapes (arrow, rim, markers) sample, away from every edge so
    // clamped reads beyond the map never reach it.
    for (int y = height_ + 2; y < height_ + 6; ++y)
        for (int x = 2; x < 6; ++x) texture_->SetPixel(x, y, Color::white());
    texture_->Apply();
    return texture_;
}

void Minimap::Awake() {
    MeshGraphic::Awake();
    if (!GetComponent<CanvasGroup>()) gameObject()->AddComponent<CanvasGroup>();
}

// The map must carry the painter's strip, because Uv and WhiteUv subtract those rows. Uv also
// divides by the area's sizes, so neither may be zero.
void Minimap::SetMap(std::shared_ptr<Texture> map, const Rect& worldArea) {
    texture = std::move(map);
    area_ = worldArea;
    texW_ = texture ? texture->width() : 1;
    texH_ = texture ? texture->height() : 1;
}

void Minimap::SetFollowTarget(GameObject* target) { target_ = target; }

// Follows the object until the marker is removed. Returns 0, and adds nothing, for a null target.
int Minimap::AddMarker(GameObject* target, const Color& color, float size, bool clampToRim) {
    if (!target) return 0;
    // The tracking flag is kept apart from the target so that a marker whose object is gone is
    // skipped instead of being drawn at the position stored here.
    markers_.push_back({nextId_, target, true, target->transform().position(), color, size, clampToRim});
    return nextId_++;
}

int Minimap::AddMarker(const Vector3& position, const Color& color, float size, bool clampToRim) {
    markers_.push_back({nextId_, nullptr, false, position, color, size, clampToRim});
    return nextId_++;
}

void Minimap::RemoveMarker(int id) {
    markers_.erase(std::remove_if(markers_.begin(), markers_.end(), [id](const Marker& m) { return m.id == id; }),
                   markers_.end());
}

void Minimap::ClearMarkers() { markers_.clear(); }

float Minimap::alpha() const {
    auto* g = GetComponent<CanvasGroup>();
    return g ? g->alpha : 1.0f;
}

// Starts from the present alpha, so turning round a half-finished fade does not jump. A zero
// duration is applied at once, since Update skips it.
void Minimap::FadeIn(float seconds) {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (auto* g = GetComponent<CanvasGroup>()) g->blocksRaycasts = true;
    fadeFrom_ = alpha();
    fadeTo_ = 1.0f;
    fadeTime_ = 0.0f;
    fadeDuration_ = std::max(0.0f, seconds);
    if (fadeDuration_ <= 0.0f)
        if (auto* g = GetComponent<CanvasGroup>()) g->SetAlpha(1.0f);
}

void Minimap::FadeOut(float seconds) {
    // A map on its way out takes no presses meant for what now covers its corner.
    if (auto* g = GetComponent<CanvasGroup>()) g->blocksRaycasts = false;
    fadeFrom_ = alpha();
    fadeTo_ = 0.0f;
    fadeTime_ = 0.0f;
    fadeDuration_ = std::max(0.0f, seconds);
    if (fadeDuration_ <= 0.0f)
        if (auto* g = GetComponent<CanvasGroup>()) g->SetAlpha(0.0f);
}

void Minimap::Update() {
    if (fadeTime_ < fadeDuration_) {
        // Unscaled time lets the fade run while the game is paused. Capping at the duration makes
        // the last step land exactly on fadeTo_: fading out from 1 over 0.5 s gives 0.75 after
        // 0.125 s.
        fadeTime_ = std::min(fadeDuration_, fadeTime_ + Time::unscaledDeltaTime());
        if (auto* g = GetComponent<CanvasGroup>())
            g->SetAlpha(fadeFrom_ + (fadeTo_ - fadeFrom_) * (fadeTime_ / fadeDuration_));
    }
}

// Remembers the last position seen, so the view stays put when the target is lost.
Vector3 Minimap::viewCentre() const {
    if (GameObject* t = target_.Get()) lastCentre_ = t->transform().position();
    return lastCentre_;
}

// World directions that point right and up on the map. Without rotation, +z is up and +x is right;
// with the target heading along +x, right becomes -z.
void Minimap::Basis(Vector3& right, Vector3& forward) const {
    forward = {0.0f, 0.0f, 1.0f};
    if (rotateWithTarget) {
        if (GameObject* t = target_.Get()) {
            Vector3 f = t->transform().forward();
            f.y = 0.0f;
            const float m = std::sqrt(f.x * f.x + f.z * f.z);
            // Nose straight up or down: keep the last heading.
            if (m > 0.1f) lastForward_ = f / m;
        }
        forward = lastForward_;
    }
    right = {forward.z, 0.0f, -forward.x};
}

// Gives an offset from the map's centre, not a canvas position. With an inner radius of 96 and a
// viewRadius of 80, a point 50 units to the right lands at 60. The result is false outside the
// disc even when the offset was pulled back to the rim.
bool Minimap::WorldToMap(const Vector3& world, Vector2& out, bool clampToRim) const {
    RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->CanvasRect() : Rect{0, 0, 200, 200};
    const float inner = std::max(1.0f, std::min(r.width, r.height) * 0.5f - borderWidth);
    Vector3 right, fwd;
    Basis(right, fwd);
    const Vector3 off = world - viewCentre();
    const float k = inner / std::max(1.0f, viewRadius);
    out = {glm::dot(off, right) * k, glm::dot(off, fwd) * k};
    const float len = std::sqrt(out.x * out.x + out.y * out.y);
    if (len <= inner) return true;
    if (clampToRim && len > 0.0f) out *= (inner - 2.0f) / len;
    return false;
}

// The map fills only the rows below the strip, so v is scaled down: with 256 map rows in a texture
// of 264, the far edge of the area is at 256/264.
Vector2 Minimap::Uv(const Vector3& w) const {
    const float mapRows = static_cast<float>(texH_ - MinimapPainter::kStripRows);
    return {(w.x - area_.x) / area_.width, (w.z - area_.y) / area_.height * mapRows / static_cast<float>(texH_)};
}

// The middle of the 4 by 4 patch painted by Finish, so filtered reads see only white. Moving the
// patch means changing both places.
Vector2 Minimap::WhiteUv() const {
    return {4.0f / static_cast<float>(texW_),
            (static_cast<float>(texH_ - MinimapPainter::kStripRows) + 4.0f) / static_cast<float>(texH_)};
}

// Triangles are appended from back to front: map, border, markers, dots, arrow.
void Minimap::PopulateMesh(std::vector<UIVertex>& out) const {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->CanvasRect();
    const Vector2 c = r.center();
    const float outer = std::min(r.width, r.height) * 0.5f;
    const float inner = std::max(1.0f, outer - borderWidth);
    Vector3 right, fwd;
    Basis(right, fwd);
    const Vector3 centre = viewCentre();
    const Vector2 white = WhiteUv();
    constexpr int kSegments = 64;
    auto rim = [&](int i, float radius) {
        const float a = static_cast<float>(i) / kSegments * 2.0f * Mathf::PI;
        return Vector2(std::cos(a), std::sin(a)) * radius;
    };
    // The map disc: screen offsets turned back into world points, sampled from the picture.
    const UIVertex mid{c, Color::white(), Uv(centre)};
    for (int i = 0; i < kSegments; ++i) {
        const Vector2 p0 = rim(i, inner), p1 = rim(i + 1, inner);
        // The inverse of the scale in WorldToMap for a viewRadius of at least 1; the two must
        // agree or markers drift off the picture.
        const float s = viewRadius / inner;
        const Vector3 w0 = centre + right * (p0.x * s) + fwd * (p0.y * s);
        const Vector3 w1 = centre + right * (p1.x * s) + fwd * (p1.y * s);
        out.insert(out.end(), {mid, UIVertex{c + p1, Color::white(), Uv(w1)}, UIVertex{c + p0, Color::white(), Uv(w0)}});
    }
    auto flat = [&](Vector2 a, Vector2 b, Vector2 d, const Color& col) {
        out.insert(out.end(), {UIVertex{a, col, white}, UIVertex{b, col, white}, UIVertex{d, col, white}});
    };
    for (int i = 0; i < kSegments; ++i) {
        const Vector2 a0 = c + rim(i, inner), a1 = c + rim(i + 1, inner);
        const Vector2 b0 = c + rim(i, outer), b1 = c + rim(i + 1, outer);
        flat(a0, b1, b0, borderColor);
        flat(a0, a1, b1, borderColor);
    }
    auto square = [&](Vector2 at, float size, const Color& col) {
        const float h = size * 0.5f;
        flat(at + Vector2(-h, -h), at + Vector2(-h, h), at + Vector2(h, h), col);
        flat(at + Vector2(-h, -h), at + Vector2(h, h), at + Vector2(h, -h), col);
    };
    auto diamond = [&](Vector2 at, float size, const Color& col) {
        const float h = size * 0.5f;
        flat(at + Vector2(0, -h), at + Vector2(-h, 0), at + Vector2(0, h), col);
        flat(at + Vector2(0, -h), at + Vector2(0, h), at + Vector2(h, 0), col);
    };
    const Color outline{0.05f, 0.05f, 0.05f, 0.9f};
    for (const Marker& m : markers_) {
        Vector3 p = m.position;
        if (m.tracksObject) {
            GameObject* g = m.target.Get();
            if (!g || !g->activeInHierarchy()) continue;
            p = g->transform().position();
        }
        Vector2 at;
        // A point outside the disc is dropped unless its marker clamps, in which case `at` already
        // lies on the rim.
        if (!WorldToMap(p, at, m.clamp) && !m.clamp) continue;
        diamond(c + at, m.size + 5.0f, outline);
        diamond(c + at, m.size, m.color);
    }
    // A member serves as scratch space, so its storage is reused between rebuilds; it is cleared
    // first to drop the previous dots.
    dots_.clear();
    if (dotSource) dotSource(dots_);
    for (const MinimapDot& d : dots_) {
        Vector2 at;
        if (!WorldToMap(d.position, at, false)) continue;
        square(c + at, dotSize + 4.0f, outline);
        square(c + at, dotSize, d.color);
    }
    // The player's arrow, pointing along the heading (straight up when the map turns).
    float ca = 1.0f, sa = 0.0f;
    if (!rotateWithTarget)
        if (GameObject* t = target_.Get()) {
            const Vector3 f = t->transform().forward();
            const float yaw = std::atan2(f.x, f.z);
            ca = std::cos(yaw);
            sa = std::sin(yaw);
        }
    // Turns clockwise by the yaw: heading along +x, a yaw of 90 degrees, takes the upward tip (0,
    // 1) to (1, 0).
    auto turn = [&](Vector2 v) { return c + Vector2(v.x * ca + v.y * sa, -v.x * sa + v.y * ca); };
    auto arrow = [&](float s, const Color& col) {
        const Vector2 tip = turn({0, s * 0.6f}), left = turn({-s * 0.42f, -s * 0.45f}), notch = turn({0, -s * 0.18f}),
                      rightp = turn({s * 0.42f, -s * 0.45f});
        // Two triangles meeting at the notch give the arrow its hollow tail.
        flat(tip, left, notch, col);
        flat(tip, notch, rightp, col);
    };
    arrow(arrowSize + 7.0f, outline);
    arrow(arrowSize, arrowColor);
}

}  // namespace engine
