/*
 * Draws the UI's icons, badges, panels and portraits in code, each picked by a text id such as
 * "coin" or "bike_FF8A1F". Ensure is the way in: it asks Draw for a texture, registers it under
 * "ui/" plus the id and remembers the id, so a picture is drawn once. Draw matches the id to a
 * recipe of signed distance shapes, and a Painter turns each shape into soft-edged coverage and
 * lays it over what is already there, so later fills cover earlier ones. When no window is
 * presenting, nothing is drawn and Known judges the id alone, which ties its list of names to the
 * recipes in Draw.
 */
#include "content/ui/UiPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <vector>

#include "content/GirlModels.h"
#include "platform/core/Log.h"
#include "platform/render/CanvasRenderer.h"
#include "platform/render/WindowApp.h"

using engine::Color;

namespace UiPictures {
namespace {

struct P {
    float x, y;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float Len(P a) { return std::sqrt(Dot(a, a)); }

// Signed distances in picture units (negative inside), y up, origin at the lower-left corner.
using Sdf = std::function<float(P)>;

Sdf Circle(P c, float r) {
    return [=](P p) { return Len(p - c) - r; };
}
// Half is the full half extent, corners included, so a radius must not exceed its smaller side.
// For half {46, 46} and radius 16 around (50, 50), the point (96, 50) gives qx 16 and qy -30,
// hence 16 + 0 - 16 = 0, right on the edge. The square's corner (96, 96) gives about 22.6 - 16 =
// 6.6, outside, which is what rounds it.
Sdf Box(P c, P half, float radius) {
    return [=](P p) {
        const float qx = std::fabs(p.x - c.x) - half.x + radius, qy = std::fabs(p.y - c.y) - half.y + radius;
        const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}
// A stroke with round ends; r is half its thickness. h is how far along the stroke the nearest
// point lies, clamped to its two ends.
Sdf Segment(P a, P b, float r) {
    return [=](P p) {
        const P pa = p - a, ba = b - a;
        // The small floor keeps a stroke whose ends coincide from dividing by zero; it then comes
        // out as a dot of radius r.
        const float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f), 0.0f, 1.0f);
        return Len({pa.x - ba.x * h, pa.y - ba.y * h}) - r;
    };
}
// The radius runs to the middle of the band and the width is its full thickness: radius 15 and
// width 7 cover distances 11.5 to 18.5 from the centre.
Sdf Ring(P c, float r, float width) {
    return [=](P p) { return std::fabs(Len(p - c) - r) - width * 0.5f; };
}
// The outline closes itself, from the last point back to the first, and may wind either way. It
// needs at least one point, and neighbouring points must differ, since each edge divides by its
// squared length.
Sdf Polygon(std::vector<P> v) {
    return [v](P p) {
        float d = Dot(p - v[0], p - v[0]);
        float s = 1.0f;
        // j trails i by one and starts at the last point, so the first pass handles the closing
        // edge. d stays a squared distance through the loop, and one square root at the end is
        // enough.
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const P e = v[j] - v[i], w = p - v[i];
            const float h = std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
            const P b{w.x - e.x * h, w.y - e.y * h};
            d = std::min(d, Dot(b, b));
            // An edge that crosses the level of p on one particular side of it flips the sign, so
            // an odd number of crossings means inside. Pairing >= with < counts a corner lying
            // exactly on that level for one of its two edges, not both.
            const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}
// Keeps the part of a that lies outside b. The sign is right everywhere, but near the corners
// where the two outlines meet the value is only a bound on the true distance, which is enough for
// edge coverage.
Sdf Cut(Sdf a, Sdf b) {
    return [=](P p) { return std::max(a(p), -b(p)); };
}

// A canvas of straight (not premultiplied) alpha colours that starts fully transparent. Fills
// stack in call order, and Done copies the result into a texture without changing the canvas.
class Painter {
public:
    Painter(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w * h), Color::clear()) {}
    // Paints a shape given in a 0..100 square (scaled to the picture's shorter side, centred).
    void Fill(const Sdf& shape, Color c) {
        // On a 128 x 128 picture unit is 1.28 and both offsets are 0; on an oblong one the offsets
        // centre the square along the longer side.
        const float unit = static_cast<float>(std::min(w_, h_)) / 100.0f;
        const float ox = (static_cast<float>(w_) - 100.0f * unit) * 0.5f;
        const float oy = (static_cast<float>(h_) - 100.0f * unit) * 0.5f;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                // Samples the pixel's centre, hence the 0.5, taken back into the 0..100 square.
                const P p{(static_cast<float>(x) + 0.5f - ox) / unit, (static_cast<float>(y) + 0.5f - oy) / unit};
                // Multiplying by unit turns the distance into pixels, so the soft edge is one
                // pixel wide at any picture size: a centre on the outline is half covered, one
                // half a pixel inside is covered fully, and one half a pixel outside not at all.
                const float cover = std::clamp(0.5f - shape(p) * unit, 0.0f, 1.0f);
                if (cover > 0.0f) Over(x, y, c, cover);
            }
    }
    // Paints a shape given in pixels.
    void FillPixels(const Sdf& shape, Color c) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const float cover = std::clamp(0.5f - shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}),
                                               0.0f, 1.0f);
                if (cover > 0.0f) Over(x, y, c, cover);
            }
    }
    // The name goes on the texture only; the key under which a picture is found is set by Ensure.
    // Apply follows the last SetPixel.
    std::shared_ptr<engine::Texture> Done(const std::string& name) const {
        auto t = std::make_shared<engine::Texture>(w_, h_);
        t->name = name;
        t->repeat = false;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) t->SetPixel(x, y, px_[static_cast<size_t>(y * w_ + x)]);
        t->Apply();
        return t;
    }

private:
    // Lays a colour over the pixel, weighting both by their alpha. White at alpha 0.12 over an
    // opaque red channel of 0.45 gives 0.12 + 0.45 * 0.88 = 0.516, and the pixel stays opaque.
    void Over(int x, int y, Color c, float cover) {
        Color& d = px_[static_cast<size_t>(y * w_ + x)];
        const float a = c.a * cover;
        const float outA = a + d.a * (1.0f - a);
        // With both layers fully transparent there is no colour to mix, and the divisions below
        // would be by zero.
        if (outA <= 0.0f) return;
        d.r = (c.r * a + d.r * d.a * (1.0f - a)) / outA;
        d.g = (c.g * a + d.g * d.a * (1.0f - a)) / outA;
        d.b = (c.b * a + d.b * d.a * (1.0f - a)) / outA;
        d.a = outA;
    }
    int w_, h_;
    std::vector<Color> px_;
};

const Color kWhite = Color::white();
const Color kGold{1.0f, 0.78f, 0.16f, 1.0f};
const Color kGoldDark{0.82f, 0.52f, 0.06f, 1.0f};
const Color kGemLight{0.55f, 0.95f, 1.0f, 1.0f};
const Color kGem{0.18f, 0.7f, 0.98f, 1.0f};
const Color kGemDark{0.1f, 0.42f, 0.85f, 1.0f};

// Takes exactly six characters and leaves out untouched on failure. "FF8A1F" gives 255, 138 and
// 31, so about (1.0, 0.54, 0.12), with alpha always 1.
bool ParseHex(const std::string& hex, Color& out) {
    unsigned v = 0;
    if (hex.size() != 6 || std::sscanf(hex.c_str(), "%6x", &v) != 1) return false;
    out = {static_cast<float>((v >> 16) & 255) / 255.0f, static_cast<float>((v >> 8) & 255) / 255.0f,
           static_cast<float>(v & 255) / 255.0f, 1.0f};
    return true;
}

// A rounded rectangle is white unless its name ends in "_RRGGBB".
bool RoundFill(const std::string& rest, Color& out) {
    // Here rest is what follows the radius in the name: nothing for "round_400x120_22", "_FF8A1F"
    // for the coloured one. Any other tail makes the whole name invalid.
    if (rest.empty()) {
        out = kWhite;
        return true;
    }
    return rest[0] == '_' && ParseHex(rest.substr(1), out);
}

// Ten points, 36 degrees apart, alternate between the outer and inner radius, starting straight
// up. With centre (50, 50) and radii 44 and 19 the first is (50, 94) and the second about (38.8,
// 65.4).
Sdf Star(P c, float outer, float inner) {
    std::vector<P> v;
    for (int i = 0; i < 10; ++i) {
        const float a = 3.14159265f * (0.5f + static_cast<float>(i) / 5.0f);
        const float r = i % 2 ? inner : outer;
        v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return Polygon(v);
}

// A side view facing right. Wheels, hubs and the two struts come first so that the body, the one
// part in the given paint, covers the struts' upper ends; seat and handlebar then go over the
// body.
void Bike(Painter& p, Color paint) {
    const Color tyre{0.12f, 0.12f, 0.14f, 1.0f};
    p.Fill(Ring({24, 30}, 15, 7), tyre);
    p.Fill(Ring({76, 30}, 15, 7), tyre);
    p.Fill(Circle({24, 30}, 4), kWhite);
    p.Fill(Circle({76, 30}, 4), kWhite);
    p.Fill(Segment({24, 30}, {44, 50}, 3.5f), {0.55f, 0.57f, 0.6f, 1});
    p.Fill(Segment({76, 30}, {66, 62}, 3.5f), {0.55f, 0.57f, 0.6f, 1});
    p.Fill(Polygon({{30, 44}, {70, 46}, {78, 62}, {60, 66}, {40, 58}, {22, 56}}), paint);
    p.Fill(Polygon({{36, 58}, {58, 62}, {56, 66}, {34, 63}}), {0.1f, 0.1f, 0.12f, 1});
    p.Fill(Segment({66, 62}, {72, 74}, 2.5f), {0.2f, 0.2f, 0.22f, 1});
    p.Fill(Segment({72, 74}, {80, 74}, 2.5f), {0.2f, 0.2f, 0.22f, 1});
}

void Outfit(Painter& p, const std::string& kind, Color c) {
    const Color outline{0.0f, 0.0f, 0.0f, 0.35f};
    // Taking 2 from the distance grows the shape by 2 units. That larger copy goes down first in
    // faint black, so only its rim still shows around an opaque shape.
    auto both = [&](const Sdf& s) {
        p.Fill([s](P q) { return s(q) - 2.0f; }, outline);
        p.Fill(s, c);
    };
    if (kind == "Shirt") {
        both(Polygon({{30, 15}, {70, 15}, {70, 60}, {84, 52}, {92, 66}, {70, 84}, {58, 84}, {50, 76},
                      {42, 84}, {30, 84}, {8, 66}, {16, 52}, {30, 60}}));
    } else if (kind == "Pants") {
        both(Polygon({{28, 88}, {72, 88}, {76, 12}, {56, 12}, {50, 60}, {44, 12}, {24, 12}}));
    } else if (kind == "Hair" || kind == "HairColor") {
        // The second term of the max cuts the disc off below y = 30, leaving a cap of hair. The
        // face painted next covers its middle, so the hair frames it.
        both([](P q) { return std::max(Len(q - P{50, 52}) - 34.0f, 30.0f - q.y); });
        p.Fill(Box({50, 40}, {22, 16}, 8), {0.98f, 0.82f, 0.68f, 1});
    } else if (kind == "Glasses") {
        both(Box({30, 50}, {16, 11}, 5));
        both(Box({70, 50}, {16, 11}, 5));
        // The lenses end at x = 46 and begin again at x = 54; this bridge runs into both, so no
        // gap shows.
        p.Fill(Segment({44, 54}, {56, 54}, 2.5f), c);
    } else if (kind == "Mask") {
        both(Box({50, 48}, {30, 20}, 12));
        p.Fill(Box({37, 50}, {8, 5}, 3), {0.1f, 0.1f, 0.12f, 1});
        p.Fill(Box({63, 50}, {8, 5}, 3), {0.1f, 0.1f, 0.12f, 1});
    } else if (kind == "Shoes") {
        both(Polygon({{14, 22}, {90, 22}, {90, 34}, {60, 42}, {48, 62}, {26, 62}, {14, 40}}));
        p.Fill(Box({52, 24}, {38, 3}, 2), {1, 1, 1, 0.9f});
    } else if (kind == "Set") {
        both(Polygon({{32, 40}, {68, 40}, {68, 66}, {80, 60}, {88, 72}, {68, 88}, {32, 88}, {12, 72}, {20, 60}, {32, 66}}));
        // The trousers reach up to y = 42 while the shirt ends at 40, so the two overlap, and the
        // dark rim of the trousers falls on the shirt as a waistline.
        both(Polygon({{34, 42}, {66, 42}, {68, 6}, {54, 6}, {50, 30}, {46, 6}, {32, 6}}));
    } else {
        // A kind with no drawing of its own becomes a plain disc in its colour rather than a
        // failure, which is why Known need not check the kind.
        both(Circle({50, 50}, 34));
    }
}

// Block capitals for the tier badges, stroked in a 0..100 box and placed by offset and scale.
Sdf Glyph(char letter, P at, float scale) {
    // Strokes shrink together with the letter. At offset {10, 10} and scale 0.8 the point (70, 78)
    // lands on (66, 72.4) and the half thickness becomes 4.8.
    auto seg = [at, scale](P a, P b) {
        return Segment({at.x + a.x * scale, at.y + a.y * scale}, {at.x + b.x * scale, at.y + b.y * scale}, 6.0f * scale);
    };
    std::vector<Sdf> parts;
    switch (letter) {
        case 'C': parts = {seg({70, 78}, {30, 78}), seg({30, 78}, {30, 22}), seg({30, 22}, {70, 22})}; break;
        case 'B':
            parts = {seg({30, 22}, {30, 78}), seg({30, 78}, {62, 78}), seg({62, 78}, {66, 54}), seg({30, 50}, {66, 50}),
                     seg({66, 50}, {70, 26}), seg({70, 26}, {30, 22})};
            break;
        case 'A': parts = {seg({26, 20}, {50, 80}), seg({50, 80}, {74, 20}), seg({36, 44}, {64, 44})}; break;
        case 'S':
            parts = {seg({70, 78}, {30, 78}), seg({30, 78}, {30, 50}), seg({30, 50}, {70, 50}), seg({70, 50}, {70, 22}),
                     seg({70, 22}, {30, 22})};
            break;
        case '+': parts = {seg({50, 30}, {50, 70}), seg({30, 50}, {70, 50})}; break;
        default: break;
    }
    // The nearest stroke wins, which joins the strokes into one shape. A character with no strokes
    // keeps the huge distance and so paints nothing.
    return [parts](P p) {
        float d = 1e9f;
        for (const auto& s : parts) d = std::min(d, s(p));
        return d;
    };
}

// Block capitals of the word hunt's letter bar: strokes (polylines) in the 0..100 square.
Sdf LetterGlyph(char letter) {
    using Line = std::vector<P>;
    // Built on the first call and kept. A letter may have several polylines, for strokes that do
    // not continue one another: 'T' is a bar and a stem.
    static const std::vector<std::pair<char, std::vector<Line>>> kStrokes = {
        {'A', {{{25,15},{50,85},{75,15}}, {{35,43},{65,43}}}},
        {'B', {{{28,15},{28,85},{62,85},{70,77},{70,58},{62,50},{28,50}}, {{62,50},{74,42},{74,23},{66,15},{28,15}}}},
        {'C', {{{74,78},{62,85},{38,85},{27,74},{27,26},{38,15},{62,15},{74,22}}}},
        {'D', {{{28,15},{28,85},{55,85},{72,70},{72,30},{55,15},{28,15}}}},
        {'E', {{{72,85},{28,85},{28,15},{72,15}}, {{28,50},{62,50}}}},
        {'F', {{{72,85},{28,85},{28,15}}, {{28,50},{62,50}}}},
        {'G', {{{74,78},{62,85},{38,85},{27,74},{27,26},{38,15},{62,15},{74,24},{74,46},{54,46}}}},
        {'H', {{{28,15},{28,85}}, {{72,15},{72,85}}, {{28,50},{72,50}}}},
        {'I', {{{50,15},{50,85}}, {{36,85},{64,85}}, {{36,15},{64,15}}}},
        {'J', {{{40,85},{72,85}}, {{62,85},{62,28},{50,15},{36,18},{28,30}}}},
        {'K', {{{28,15},{28,85}}, {{72,85},{28,45}}, {{42,58},{74,15}}}},
        {'L', {{{28,85},{28,15},{72,15}}}},
        {'M', {{{24,15},{24,85},{50,45},{76,85},{76,15}}}},
        {'N', {{{28,15},{28,85},{72,15},{72,85}}}},
        {'O', {{{38,85},{62,85},{74,72},{74,28},{62,15},{38,15},{26,28},{26,72},{38,85}}}},
        {'P', {{{28,15},{28,85},{62,85},{72,75},{72,58},{62,48},{28,48}}}},
        {'Q', {{{38,85},{62,85},{74,72},{74,28},{62,15},{38,15},{26,28},{26,72},{38,85}}, {{56,32},{78,12}}}},
        {'R', {{{28,15},{28,85},{62,85},{72,75},{72,58},{62,48},{28,48}}, {{48,48},{74,15}}}},
        {'S', {{{72,78},{62,85},{38,85},{28,76},{28,60},{38,51},{62,49},{72,40},{72,24},{62,15},{38,15},{28,22}}}},
        {'T', {{{24,85},{76,85}}, {{50,85},{50,15}}}},
        {'U', {{{28,85},{28,28},{40,15},{60,15},{72,28},{72,85}}}},
        {'V', {{{24,85},{50,15},{76,85}}}},
        {'W', {{{20,85},{33,15},{50,60},{67,15},{80,85}}}},
        {'X', {{{26,85},{74,15}}, {{26,15},{74,85}}}},
        {'Y', {{{24,85},{50,50},{76,85}}, {{50,50},{50,15}}}},
        {'Z', {{{26,85},{74,85},{26,15},{74,15}}}},
    };
    // A polyline of n points becomes n - 1 strokes, whose round ends fill the joints between them.
    // The strokes are captured by value, so the returned shape does not depend on this call's
    // locals.
    std::vector<Sdf> parts;
    for (const auto& [c, lines] : kStrokes) {
        if (c != letter) continue;
        for (const Line& line : lines)
            for (size_t i = 1; i < line.size(); ++i) parts.push_back(Segment(line[i - 1], line[i], 7.0f));
    }
    return [parts](P p) {
        float d = 1e9f;
        for (const auto& s : parts) d = std::min(d, s(p));
        return d;
    };
}

// The last colour serves "SS" and would serve any unknown tier too; Draw turns unknown tiers away
// before asking.
Color TierColour(const std::string& tier) {
    if (tier == "C") return {0.45f, 0.5f, 0.58f, 1};
    if (tier == "B") return {0.2f, 0.66f, 0.34f, 1};
    if (tier == "A") return {0.16f, 0.48f, 0.92f, 1};
    if (tier == "S") return {0.56f, 0.3f, 0.9f, 1};
    if (tier == "S+") return {0.95f, 0.5f, 0.1f, 1};
    return {0.88f, 0.18f, 0.22f, 1};
}

// The longer side is held to 384 pixels. A 1920 x 1080 panel with radius 22 has scale 0.2 and
// becomes 384 x 216 with radius 4.4, while a panel already within 384 keeps its size.
std::shared_ptr<engine::Texture> Round(int w, int h, int r, const Color& fill) {
    // Big panels are drawn at a reduced, uniform scale; the corners stay round when stretched.
    const float scale = std::min(1.0f, 384.0f / static_cast<float>(std::max(w, h)));
    // A very thin panel could round down to nothing: 8192 x 1 scales its height to about 0.05,
    // which becomes 0 and is raised to 4.
    const int tw = std::max(4, static_cast<int>(std::lround(static_cast<float>(w) * scale)));
    const int th = std::max(4, static_cast<int>(std::lround(static_cast<float>(h) * scale)));
    // Holding the radius to half the shorter side keeps Box within its range, so an oversized
    // radius gives a pill shape.
    const float rr = std::min(static_cast<float>(r) * scale, std::min(tw, th) * 0.5f);
    Painter p(tw, th);
    p.FillPixels(Box({tw * 0.5f, th * 0.5f}, {tw * 0.5f, th * 0.5f}, rr), fill);
    return p.Done("round");
}


// The city's three sponsors on their cards: MIYUKI (the first ride), ELEANOR (the dock) and
// VERONICA (the police).
constexpr int kSponsors = 3;
// Any integer is accepted and wraps around the table. The second step repairs the negative
// remainder C++ gives: -1 becomes 2, and 3 becomes 0. The table is static, so the reference stays
// valid.
const GirlLook& SponsorLook(int n) {
    static const GirlLook looks[kSponsors] = {
        // Miyuki: a black bob and a black racing suit, as she stands by the first bike.
        {GirlHair::Bob, {0.08f, 0.07f, 0.09f, 1}, GirlTop::Tee, {0.2f, 0.2f, 0.2f, 1}, GirlPattern::Plain,
         GirlBottom::Trousers, {0.2f, 0.2f, 0.2f, 1}, {0.1f, 0.1f, 0.1f, 1}, false, {}, GirlSet::Jumpsuit,
         {0.13f, 0.13f, 0.17f, 1}, GirlPattern::Plain},
        // Eleanor: long blonde hair, sunglasses and a sky blue top.
        {GirlHair::Long, {0.95f, 0.82f, 0.45f, 1}, GirlTop::Tee, {0.25f, 0.7f, 0.95f, 1}, GirlPattern::Plain,
         GirlBottom::Shorts, {0.45f, 0.6f, 0.86f, 1}, {0.95f, 0.95f, 0.95f, 1}, true, {0.07f, 0.07f, 0.09f, 1},
         GirlSet::None, {}, GirlPattern::Plain},
        // Veronica: a dark bun and a navy uniform.
        {GirlHair::Bun, {0.16f, 0.1f, 0.07f, 1}, GirlTop::Jacket, {0.1f, 0.16f, 0.42f, 1}, GirlPattern::Plain,
         GirlBottom::Trousers, {0.1f, 0.16f, 0.42f, 1}, {0.05f, 0.05f, 0.05f, 1}, false, {}, GirlSet::None, {},
         GirlPattern::Plain},
    };
    return looks[((n % kSponsors) + kSponsors) % kSponsors];
}

// A girl's portrait: her hair, face and top over a disc of her colour.
void GirlAvatar(Painter& p, const GirlLook& l) {
    // A full set replaces the top, so its colour dresses the shoulders and tints the disc behind.
    const Color top = l.set == GirlSet::None ? l.topColour : l.setColour;
    const Color hair = l.hairColour, skin = kGirlSkin;
    // A pale version of the clothing colour, which can't exceed 0.9 in red and green or 0.95 in
    // blue. A top of (0.25, 0.7, 0.95) gives about (0.64, 0.80, 0.93).
    const Color back{0.55f + top.r * 0.35f, 0.55f + top.g * 0.35f, 0.6f + top.b * 0.35f, 1.0f};
    p.Fill(Circle({50, 50}, 48), back);
    // Hair behind the head.
    switch (l.hair) {
        case GirlHair::Long: p.Fill(Box({50, 42}, {25, 26}, 12), hair); break;
        case GirlHair::Bob: p.Fill(Box({50, 50}, {25, 18}, 10), hair); break;
        case GirlHair::Ponytail: p.Fill(Segment({70, 62}, {82, 36}, 8), hair); break;
        case GirlHair::Pigtails:
            p.Fill(Segment({26, 58}, {18, 36}, 8), hair);
            p.Fill(Segment({74, 58}, {82, 36}, 8), hair);
            break;
        default: break;
    }
    // Shoulders in her top, the neck and the face.
    p.Fill(Cut(Circle({50, -8}, 40), Box({50, -30}, {60, 20}, 0)), top);
    // The neck overlaps both shoulders and face, and the face follows it in the same skin colour,
    // so no seam shows.
    p.Fill(Box({50, 26}, {6, 8}, 3), skin);
    p.Fill(Circle({50, 52}, 19), skin);
    const Color eye{0.12f, 0.1f, 0.12f, 1};
    p.Fill(Circle({43, 51}, 2.6f), eye);
    p.Fill(Circle({57, 51}, 2.6f), eye);
    p.Fill(Box({50, 42}, {4, 1.2f}, 1), {0.85f, 0.36f, 0.42f, 1});
    // Glasses show only on a look without a full set, whatever its glasses flag says. Their rings
    // share the centres of the eyes, so the two must move together.
    if (l.glasses && l.set == GirlSet::None) {
        p.Fill(Ring({43, 51}, 5, 2), l.glassesColour);
        p.Fill(Ring({57, 51}, 5, 2), l.glassesColour);
        p.Fill(Segment({48, 52}, {52, 52}, 1), l.glassesColour);
    }
    // Hair on top.
    p.Fill(Cut(Circle({50, 58}, 21), Box({50, 46}, {22, 8}, 0)), hair);
    // These pieces must follow the face, because they overlap it: the strands of long and bobbed
    // hair cover x 29 to 37 and 63 to 71, while the face spans 31 to 69. Ponytail and pigtails
    // were finished behind the head.
    switch (l.hair) {
        case GirlHair::Bun: p.Fill(Circle({50, 82}, 9), hair); break;
        case GirlHair::Pixie:
            for (float x : {40.0f, 50.0f, 60.0f}) p.Fill(Circle({x, 76}, 5), hair);
            break;
        case GirlHair::Long:
        case GirlHair::Bob:
            p.Fill(Box({33, 46}, {4, 14}, 3), hair);
            p.Fill(Box({67, 46}, {4, 14}, 3), hair);
            break;
        default: break;
    }
}

}  // namespace

// Answers null for an id it can't draw. Most recipes share one 128 x 128 painter and end at the
// last line; those needing another size use a painter of their own and return early.
std::shared_ptr<engine::Texture> Draw(const std::string& id) {
    int w = 0, h = 0, r = 0, end = 0;
    // The %n doesn't count as a match, so 3 means both sizes and the radius were read. It stores
    // where reading stopped: 16 for "round_400x120_22_FF8A1F", which leaves "_FF8A1F" for the
    // fill. Sizes outside the limits fall through the whole chain and end in null.
    if (std::sscanf(id.c_str(), "round_%dx%d_%d%n", &w, &h, &r, &end) == 3 && w > 0 && h > 0 && r >= 0 && w <= 8192 &&
        h <= 8192) {
        Color fill = kWhite;
        if (RoundFill(id.substr(static_cast<size_t>(end)), fill)) return Round(w, h, r, fill);
        return nullptr;
    }
    Painter p(128, 128);
    if (id == "circle") {
        p.Fill(Circle({50, 50}, 48), kWhite);
    } else if (id == "coin") {
        // The dark disc sits 6 units lower than the gold one, so a crescent of it stays visible
        // below as the coin's thickness.
        p.Fill(Circle({50, 46}, 44), kGoldDark);
        p.Fill(Circle({50, 52}, 44), kGold);
        p.Fill(Ring({50, 52}, 33, 5), kGoldDark);
        p.Fill(Star({50, 52}, 20, 9), {1.0f, 0.95f, 0.6f, 1});
    } else if (id == "gem") {
        p.Fill(Polygon({{50, 4}, {96, 62}, {78, 84}, {22, 84}, {4, 62}}), kGemDark);
        p.Fill(Polygon({{50, 10}, {88, 62}, {74, 78}, {26, 78}, {12, 62}}), kGem);
        p.Fill(Polygon({{50, 10}, {74, 78}, {50, 62}, {26, 78}}), kGemLight);
        // These three points lie on one line, so the shape has no inside and its distance never
        // drops below zero. What it leaves is a faint line one pixel high across the stone.
        p.Fill(Polygon({{12, 62}, {88, 62}, {50, 62}}), kWhite);
    } else if (id == "lock") {
        // The shackle is a closed loop reaching down to y = 36. The body painted next covers
        // everything up to y = 60, so it looks open and seated in the lock.
        p.Fill(Cut(Box({50, 62}, {22, 26}, 20), Box({50, 62}, {12, 17}, 12)), {0.82f, 0.84f, 0.88f, 1});
        p.Fill(Box({50, 34}, {32, 26}, 8), {0.96f, 0.74f, 0.2f, 1});
        p.Fill(Circle({50, 38}, 7), {0.35f, 0.25f, 0.08f, 1});
        p.Fill(Box({50, 28}, {3, 8}, 2), {0.35f, 0.25f, 0.08f, 1});
    } else if (id == "star") {
        p.Fill(Star({50, 48}, 47, 20), kWhite);
    } else if (id == "arrow") {
        p.Fill(Polygon({{8, 38}, {56, 38}, {56, 14}, {94, 50}, {56, 86}, {56, 62}, {8, 62}}), kWhite);
    } else if (id == "chevron") {
        p.Fill(Polygon({{28, 8}, {46, 8}, {88, 50}, {46, 92}, {28, 92}, {70, 50}}), kWhite);
    } else if (id == "video") {
        p.Fill(Box({42, 50}, {36, 26}, 10), kWhite);
        p.Fill(Polygon({{74, 50}, {96, 30}, {96, 70}}), kWhite);
        p.Fill(Polygon({{34, 36}, {56, 50}, {34, 64}}), {0.85f, 0.2f, 0.25f, 1});
    } else if (id == "km") {
        // A band between radii 32 and 44, with everything below y = 28 cut away, gives the open
        // arc of a dial; the needle and hub follow.
        p.Fill(Cut(Cut(Circle({50, 40}, 44), Circle({50, 40}, 32)), Box({50, 12}, {50, 16}, 0)), kWhite);
        p.Fill(Segment({50, 40}, {74, 64}, 5), kWhite);
        p.Fill(Circle({50, 40}, 8), kWhite);
    } else if (id == "hand") {
        p.Fill(Box({50, 30}, {22, 24}, 12), {1.0f, 0.86f, 0.7f, 1});
        p.Fill(Segment({38, 50}, {38, 90}, 8), {1.0f, 0.86f, 0.7f, 1});
        p.Fill(Box({50, 30}, {22, 24}, 12), {1.0f, 0.86f, 0.7f, 1});
        p.Fill(Ring({38, 90}, 9, 3), {1, 1, 1, 0.8f});
    } else if (id == "check") {
        p.Fill(Circle({50, 50}, 46), {0.2f, 0.78f, 0.36f, 1});
        p.Fill(Segment({28, 52}, {44, 34}, 7), kWhite);
        p.Fill(Segment({44, 34}, {74, 68}, 7), kWhite);
    } else if (id == "wrench") {
        p.Fill(Segment({24, 24}, {66, 66}, 9), kWhite);
        p.Fill(Cut(Circle({72, 72}, 20), Box({82, 82}, {8, 8}, 2)), kWhite);
    } else if (id == "star_on" || id == "star_off") {
        const bool on = id == "star_on";
        // Both states use the same two stars and differ only in colour, so swapping one picture
        // for the other doesn't shift the star.
        p.Fill(Star({50, 46}, 47, 20), on ? kGoldDark : Color{0.1f, 0.11f, 0.16f, 1});
        p.Fill(Star({50, 50}, 44, 19), on ? kGold : Color{0.26f, 0.28f, 0.36f, 1});
    } else if (id == "fill_blue" || id == "fill_yellow") {
        Painter bar(256, 32);
        bar.FillPixels(Box({128, 16}, {128, 16}, 15), id == "fill_blue" ? Color{0.2f, 0.55f, 1.0f, 1} : kGold);
        return bar.Done(id);
    } else if (id.rfind("tier_", 0) == 0) {
        const std::string tier = id.substr(5);
        // This check has to come before the drawing: TierColour has a colour for any text, and
        // Glyph paints nothing for a letter it lacks, so a wrong tier would give a blank badge.
        if (tier != "C" && tier != "B" && tier != "A" && tier != "S" && tier != "S+" && tier != "SS") return nullptr;
        p.Fill(Box({50, 50}, {46, 46}, 16), TierColour(tier));
        p.Fill(Box({50, 50}, {40, 40}, 12), Color{1, 1, 1, 0.12f});
        // One letter fills the badge at scale 0.8. With two, each is drawn at 0.56: their upright
        // edges at 30 and 70 land on 18.8 and 41.2 for the first, 58.8 and 81.2 for the second.
        // The comma keeps both fills under the else.
        if (tier.size() == 1) p.Fill(Glyph(tier[0], {10, 10}, 0.8f), kWhite);
        else p.Fill(Glyph(tier[0], {2, 22}, 0.56f), kWhite), p.Fill(Glyph(tier[1], {42, 22}, 0.56f), kWhite);
    } else if (id.size() == 8 && id.rfind("letter_", 0) == 0 && id[7] >= 'A' && id[7] <= 'Z') {
        p.Fill(LetterGlyph(id[7]), kWhite);
    } else if (id == "gift") {
        const Color red{0.9f, 0.22f, 0.3f, 1}, darkRed{0.7f, 0.12f, 0.2f, 1};
        p.Fill(Box({50, 36}, {34, 28}, 5), red);
        p.Fill(Box({50, 68}, {40, 9}, 4), darkRed);
        // The ribbon spans y 8 to 88, so it must follow both the box and the lid to run over them.
        p.Fill(Box({50, 48}, {7, 40}, 0), kGold);
        p.Fill(Ring({40, 84}, 8, 5), kGold);
        p.Fill(Ring({60, 84}, 8, 5), kGold);
    } else if (id == "tile_on" || id == "tile_off") {
        Painter tile(256, 256);
        const bool on = id == "tile_on";
        tile.FillPixels(Box({128, 128}, {128, 128}, 36), on ? Color{1.0f, 0.54f, 0.12f, 1} : Color{0.26f, 0.29f, 0.4f, 1});
        // The inner panel is 12 pixels smaller on each side, leaving a frame of that width. Only
        // the frame's colour tells the two states apart.
        tile.FillPixels(Box({128, 128}, {116, 116}, 28), Color{0.16f, 0.19f, 0.28f, 1});
        return tile.Done(id);
    } else if (id == "nitro") {
        p.Fill(Polygon({{58, 96}, {22, 44}, {46, 44}, {38, 4}, {80, 60}, {54, 60}}), kWhite);
    } else if (id == "ramp") {
        p.Fill(Polygon({{6, 14}, {94, 14}, {94, 70}}), kWhite);
        p.Fill(Box({50, 8}, {46, 4}, 2), kWhite);
    } else if (id == "clock") {
        p.Fill(Ring({50, 46}, 38, 7), kWhite);
        p.Fill(Segment({50, 46}, {50, 70}, 5), kWhite);
        p.Fill(Segment({50, 46}, {68, 38}, 5), kWhite);
        p.Fill(Box({50, 90}, {12, 5}, 2), kWhite);
    } else if (id == "box") {
        p.Fill(Box({50, 44}, {40, 34}, 6), kWhite);
        p.Fill(Box({50, 44}, {8, 34}, 0), {0.0f, 0.0f, 0.0f, 0.3f});
        p.Fill(Box({50, 74}, {44, 8}, 4), kWhite);
    } else if (id == "mask") {
        p.Fill(Cut(Cut(Box({50, 50}, {46, 22}, 18), Circle({30, 52}, 10)), Circle({70, 52}, 10)), kWhite);
    } else if (id == "zigzag") {
        p.Fill(Segment({10, 20}, {34, 70}, 7), kWhite);
        p.Fill(Segment({34, 70}, {58, 26}, 7), kWhite);
        p.Fill(Segment({58, 26}, {88, 80}, 7), kWhite);
    } else if (id == "trophy") {
        // The box removes everything above y = 70, the circle's centre, and leaves the lower half
        // as the bowl.
        p.Fill(Cut(Circle({50, 70}, 30), Box({50, 94}, {40, 24}, 0)), kWhite);
        p.Fill(Ring({20, 66}, 12, 5), kWhite);
        p.Fill(Ring({80, 66}, 12, 5), kWhite);
        p.Fill(Box({50, 34}, {8, 12}, 2), kWhite);
        p.Fill(Box({50, 14}, {26, 8}, 4), kWhite);
    } else if (id == "upgrade") {
        p.Fill(Polygon({{50, 94}, {90, 50}, {64, 50}, {64, 6}, {36, 6}, {36, 50}, {10, 50}}), kWhite);
    } else if (id == "tire") {
        p.Fill(Ring({50, 50}, 34, 22), {0.14f, 0.14f, 0.16f, 1});
        // Twelve studs, 30 degrees apart. The tyre ends at radius 45 and a stud, with its round
        // end, at 48.5, so they stand out as tread.
        for (int i = 0; i < 12; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 12.0f;
            p.Fill(Segment({50 + 40 * std::cos(a), 50 + 40 * std::sin(a)}, {50 + 46 * std::cos(a), 50 + 46 * std::sin(a)}, 2.5f),
                   {0.3f, 0.3f, 0.34f, 1});
        }
        p.Fill(Circle({50, 50}, 20), {0.75f, 0.77f, 0.8f, 1});
    } else if (id == "rim") {
        p.Fill(Ring({50, 50}, 40, 8), kWhite);
        for (int i = 0; i < 5; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 5.0f;
            p.Fill(Segment({50, 50}, {50 + 38 * std::cos(a), 50 + 38 * std::sin(a)}, 4.5f), kWhite);
        }
        p.Fill(Circle({50, 50}, 9), kWhite);
    } else if (id == "disc") {
        p.Fill(Cut(Circle({50, 50}, 44), Circle({50, 50}, 14)), {0.78f, 0.8f, 0.84f, 1});
        // The eight holes are dark dots painted on the metal, while the hole in the middle is
        // really cut out and stays transparent.
        for (int i = 0; i < 8; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 8.0f;
            p.Fill(Circle({50 + 30 * std::cos(a), 50 + 30 * std::sin(a)}, 4), {0.35f, 0.36f, 0.4f, 1});
        }
        p.Fill(Box({50, 86}, {12, 8}, 3), {0.9f, 0.25f, 0.2f, 1});
    } else if (id == "smoke") {
        p.Fill(Circle({34, 42}, 22), kWhite);
        p.Fill(Circle({58, 54}, 26), kWhite);
        p.Fill(Circle({76, 38}, 16), kWhite);
        p.Fill(Box({54, 30}, {34, 12}, 10), kWhite);
    } else if (id == "skin") {
        p.Fill(Box({50, 50}, {42, 42}, 14), kWhite);
        // Five slanted stripes, 22 units apart; the middle one runs from (20, 10) to (60, 90).
        for (int i = -2; i <= 2; ++i)
            p.Fill(Segment({20.0f + 22 * i, 10}, {60.0f + 22 * i, 90}, 5), {0.0f, 0.0f, 0.0f, 0.28f});
    } else if (id == "paint") {
        p.Fill([](P q) { return std::max(Len(q - P{50, 40}) - 30.0f, -100.0f); }, kWhite);
        p.Fill(Polygon({{24, 50}, {50, 94}, {76, 50}}), kWhite);
    } else if (id.rfind("bike_", 0) == 0) {
        Color c;
        if (!ParseHex(id.substr(5), c)) return nullptr;
        Bike(p, c);
    } else if (id.rfind("outfit_", 0) == 0) {
        // The search starts after "outfit_". In "outfit_Shirt_FF8A1F" it finds position 12, so the
        // kind is the 5 characters from 7 and the colour starts at 13. A kind containing an
        // underscore would fail, as the remainder would be longer than six characters.
        const auto us = id.find('_', 7);
        Color c;
        if (us == std::string::npos || !ParseHex(id.substr(us + 1), c)) return nullptr;
        Outfit(p, id.substr(7, us - 7), c);
    } else if (id.size() == 13 && id.rfind("girl_avatar_", 0) == 0 && id[12] >= '0' && id[12] < '0' + kGirlLooks) {
        // The look's index is the single last character, which the length test enforces, so this
        // form of id can't name more than ten looks by digit.
        Painter big(192, 192);
        GirlAvatar(big, GirlLookOf(id[12] - '0'));
        return big.Done(id);
    } else if (id.size() == 16 && id.rfind("sponsor_avatar_", 0) == 0 && id[15] >= '0' && id[15] < '0' + kSponsors) {
        Painter big(192, 192);
        GirlAvatar(big, SponsorLook(id[15] - '0'));
        return big.Done(id);
    } else {
        return nullptr;
    }
    return p.Done(id);
}

// Judges an id by its form, without painting. Its names are kept by hand: a picture added to Draw
// must be added here as well, or Ensure will warn about it whenever no window is up.
bool Known(const std::string& id) {
    int w = 0, h = 0, r = 0, end = 0;
    Color fill;
    if (std::sscanf(id.c_str(), "round_%dx%d_%d%n", &w, &h, &r, &end) == 3)
        return w > 0 && h > 0 && r >= 0 && RoundFill(id.substr(static_cast<size_t>(end)), fill);
    static const std::set<std::string> icons{"circle", "coin", "gem",  "lock",  "star",  "arrow",
                                             "chevron", "video", "km", "hand", "check", "wrench",
                                             "tire", "rim", "disc", "smoke", "skin", "paint",
                                             "star_on", "star_off", "tile_on", "tile_off", "fill_blue", "fill_yellow", "tier_C",
                                             "nitro", "ramp", "clock", "box", "mask", "zigzag", "trophy", "upgrade",
                                             "tier_B", "tier_A", "tier_S", "tier_S+", "tier_SS"};
    if (icons.count(id)) return true;
    if (id == "gift" || (id.size() == 8 && id.rfind("letter_", 0) == 0 && id[7] >= 'A' && id[7] <= 'Z')) return true;
    if (id.size() == 13 && id.rfind("girl_avatar_", 0) == 0) return id[12] >= '0' && id[12] < '0' + kGirlLooks;
    if (id.size() == 16 && id.rfind("sponsor_avatar_", 0) == 0) return id[15] >= '0' && id[15] < '0' + kSponsors;
    Color c;
    // Only the success of the parse matters here; the colour itself is dropped.
    if (id.rfind("bike_", 0) == 0) return ParseHex(id.substr(5), c);
    if (id.rfind("outfit_", 0) == 0) {
        const auto us = id.find('_', 7);
        return us != std::string::npos && ParseHex(id.substr(us + 1), c);
    }
    return false;
}

// True means the picture is registered or, with no window, that its name is recognised. Failures
// aren't remembered, so each further request for a bad id tries again and warns again.
bool Ensure(const std::string& id) {
    static std::set<std::string> done;
    if (done.count(id)) return true;
    // Nothing is registered or marked done on this path, so the same id is still drawn if it is
    // asked for once a window is presenting.
    if (!engine::WindowApp::presenting()) {
        if (Known(id)) return true;
        engine::Debug::LogWarning("UI picture '" + id + "' cannot be drawn");
        return false;
    }
    auto texture = Draw(id);
    if (!texture) {
        engine::Debug::LogWarning("UI picture '" + id + "' cannot be drawn");
        return false;
    }
    // "coin" is registered as "ui/coin". The texture is handed over here, so it must not be used
    // afterwards, and the id counts as done only from this point on.
    engine::CanvasRenderer::RegisterSprite("ui/" + id, std::move(texture));
    done.insert(id);
    return true;
}

}  // namespace UiPictures
