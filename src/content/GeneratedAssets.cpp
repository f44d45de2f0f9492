/*
 * Draws textures and wheel rims in code, using nothing but the requested asset name as input. A
 * name is matched against a pattern, the number in it picks colours and shape, and the result is
 * deterministic, so a name gives the same picture every time. Registration installs one generator
 * per asset type, plus address providers that strip an address down to a library name and ask the
 * asset library for it. Names that fit no pattern yield null, which the providers turn into an
 * error text.
 */
#include "content/GeneratedAssets.h"

#include <cmath>
#include <regex>
#include <vector>

#include "content/GirlModels.h"
#include "platform/assets/Addressables.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/math/Mathf.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

using engine::Color;
using engine::Mesh;
using engine::Texture;
using engine::Vector3;

namespace {

// The whole string must match, not just a part. The result -1 means no match and stays distinct
// from a valid 0. The patterns passed in allow at most four digits, which keeps stoi from
// overflowing; "tire_tex_12" gives 12.
int Number(const std::string& s, const std::regex& re, int group = 1) {
    std::smatch m;
    return std::regex_match(s, m, re) ? std::stoi(m[static_cast<size_t>(group)].str()) : -1;
}

std::shared_ptr<Texture> TyreTexture(int n) {
    auto t = std::make_shared<Texture>(64, 64);
    t->name = "tire_tex_" + std::to_string(n);
    const Color rubber{0.09f, 0.09f, 0.1f, 1.0f};
    const Color stripe = PartHue(n);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Tread blocks across, and a coloured band on the sidewall.
            const bool groove = (x / 4 + y / 8) % 3 == 0;
            // Cells are 4 by 8 texels and every third one along a row or column is a groove. At x
            // 4, y 16 the sum is 1 + 2 = 3, so that texel is dark.
            Color c = groove ? Color{0.03f, 0.03f, 0.03f, 1.0f} : rubber;
            // Painted after the tread, so rows 26 to 37 are solid colour with no grooves showing
            // through.
            if (y >= 26 && y < 38) c = stripe;
            t->SetPixel(x, y, c);
        }
    t->Apply();
    return t;
}

std::shared_ptr<Texture> DiscTexture(const std::string& name, int n) {
    auto t = std::make_shared<Texture>(64, 64);
    t->name = name;
    const Color metal{0.7f, 0.7f, 0.72f, 1.0f};
    // A negative number selects the plain grey hub of the default discs. Otherwise the offset of 7
    // gives a disc a different hue from the tyre with the same number.
    const Color hue = n < 0 ? Color{0.4f, 0.4f, 0.42f, 1.0f} : PartHue(n + 7);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // 31.5 is the midpoint of texels 0 to 63, which keeps the disc centred.
            const float dx = x - 31.5f, dy = y - 31.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::atan2(dy, dx);
            // 0.785 is about a quarter of pi, so eight holes fit round the ring, each 0.25 radians
            // wide. Adding 7 keeps the angle positive: fmod keeps the sign of its input, and a
            // negative remainder would always pass the test and turn part of the ring into one
            // long hole.
            const bool hole = r > 14 && r < 24 && std::fmod(a + 7.0f, 0.785f) < 0.25f;
            t->SetPixel(x, y, r < 10 ? hue : hole ? Color{0.15f, 0.15f, 0.15f, 1.0f} : metal);
        }
    t->Apply();
    return t;
}

std::shared_ptr<Texture> DecalTexture(int n) {
    auto t = std::make_shared<Texture>(64, 64);
    t->name = "decal_motor_" + std::to_string(n);
    const Color a = PartHue(n * 3 + 1), b = PartHue(n * 5 + 2);
    // The number drives style and both hues separately: 4 gives style 1, the cross, with hues 13
    // and 22.
    const int style = n % 3;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Starts fully transparent, so whatever the style leaves unpainted has zero alpha.
            Color c{0, 0, 0, 0};
            if (style == 0 && (x + y) % 16 < 5) c = a;                              // diagonal stripes
            if (style == 1 && (std::abs(x - 32) < 4 || std::abs(y - 32) < 3)) c = a;  // racing cross
            if (style == 2 && ((x / 8 + y / 8) % 2 == 0)) c = (y < 32 ? a : b);      // chequer
            if (style != 2 && y > 48 && y < 54) c = b;
            t->SetPixel(x, y, c);
        }
    t->Apply();
    return t;
}

// A rim in the cylinder primitive's frame (axis along Y, radius 0.5): a ring, a hub and spokes,
// coloured through the vertices.
std::shared_ptr<Mesh> RimMesh(const std::string& name, int n, int family) {
    std::vector<Vector3> v, nr;
    std::vector<Color> c;
    std::vector<int> tri;
    const Color col = PartHue(n + family * 5);
    const Color dark{col.r * 0.5f, col.g * 0.5f, col.b * 0.5f, 1.0f};
    // Each quad gets four vertices of its own, so neighbours can differ in colour. The normal is
    // the same for both windings.
    auto quad = [&](Vector3 a, Vector3 b, Vector3 cc, Vector3 d, Vector3 normal, Color colour) {
        const int i = static_cast<int>(v.size());
        for (const Vector3& p : {a, b, cc, d}) {
            v.push_back(p);
            nr.push_back(normal);
            c.push_back(colour);
        }
        tri.insert(tri.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
        tri.insert(tri.end(), {i, i + 2, i + 1, i, i + 3, i + 2});  // both faces
    };
    const int seg = 24;
    // Makes two separate flat faces, at y -0.9 and 0.9, with nothing joining them.
    for (int side : {-1, 1}) {
        const float y = 0.9f * static_cast<float>(side);
        const Vector3 normal{0, static_cast<float>(side), 0};
        for (int k = 0; k < seg; ++k) {
            const float a0 = 6.2832f * k / seg, a1 = 6.2832f * (k + 1) / seg;
            auto at = [&](float r, float a) { return Vector3(r * std::cos(a), y, r * std::sin(a)); };
            quad(at(0.42f, a0), at(0.5f, a0), at(0.5f, a1), at(0.42f, a1), normal, col);   // the ring
            // The inner radius is 0, so two corners coincide and one of the quad's triangles has
            // no area. The other forms the hub's wedge.
            quad(at(0.0f, a0), at(0.1f, a0), at(0.1f, a1), at(0.0f, a1), normal, dark);    // the hub
        }
        // Gives 3 to 7 spokes. For "rim_sport_3_f" n is 6 and family is 1, so there are 3 + 7 % 5
        // = 5; the rear rim has n 7 and gets 6.
        const int spokes = 3 + (n + family) % 5;
        const float w = 0.035f + 0.01f * static_cast<float>(n % 3);
        for (int k = 0; k < spokes; ++k) {
            const float a = 6.2832f * k / spokes + 0.3f * static_cast<float>(family);
            const Vector3 dir{std::cos(a), 0, std::sin(a)}, side2{-std::sin(a), 0, std::cos(a)};
            const Vector3 up{0, y, 0};
            // Spokes run from 0.08, inside the hub's 0.1, to 0.44, beyond the ring's inner edge at
            // 0.42, so no gap opens at either end. They narrow to 60 percent towards the ring.
            quad(up + dir * 0.08f - side2 * w, up + dir * 0.44f - side2 * w * 0.6f, up + dir * 0.44f + side2 * w * 0.6f,
                 up + dir * 0.08f + side2 * w, normal, col);
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    // Taken before the move below, after which the vector's size can no longer be relied on.
    const size_t count = v.size();
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(nr));
    mesh->SetColors(std::move(c));
    // Every vertex samples the same texture point, which leaves the vertex colours to make the
    // difference.
    mesh->SetUVs(std::vector<engine::Vector2>(count, engine::Vector2(0.5f)));
    mesh->SetTriangles(std::move(tri));
    mesh->RecalculateBounds();
    return mesh;
}

// The position in the list feeds a rim's colour, spoke count and spoke angle, so reordering the
// names changes existing rims. Unknown families return -1.
int Family(const std::string& f) {
    static const char* names[] = {"x", "sport", "scooter", "popular", "king"};
    for (int i = 0; i < 5; ++i)
        if (f == names[i]) return i;
    return -1;
}

}  // namespace

// Converts hue, saturation and brightness to RGB; h is the hue in sixths of the circle, so n must
// not be negative. For n = 1, h is about 3.71, which selects case 3 and gives roughly (0.19, 0.41,
// 0.95), a blue.
Color PartHue(int n) {
    // Golden-angle hues, alternating brightness, so neighbours differ.
    const float h = std::fmod(static_cast<float>(n) * 0.618034f, 1.0f) * 6.0f;
    const float v = n % 2 ? 0.95f : 0.75f, s = 0.8f;
    const int i = static_cast<int>(h);
    const float f = h - static_cast<float>(i);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i % 6) {
        case 0: return {v, t, p, 1};
        case 1: return {q, v, p, 1};
        case 2: return {p, v, t, 1};
        case 3: return {p, q, v, 1};
        case 4: return {t, p, v, 1};
        default: return {v, p, q, 1};
    }
}

// Built on the first call and shared by all callers afterwards, so changing the returned texture
// changes it for everyone.
std::shared_ptr<Texture> SoftParticleSprite() {
    static std::shared_ptr<Texture> sprite = [] {
        auto t = std::make_shared<Texture>(32, 32);
        t->name = "SoftParticle";
        t->repeat = false;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const float dx = (x - 15.5f) / 15.5f, dy = (y - 15.5f) / 15.5f;
                const float r = std::sqrt(dx * dx + dy * dy);
                const float a = engine::Mathf::Clamp01(1.0f - r);
                // Smoothstep on the distance from the rim: halfway out alpha is 0.5, at three
                // quarters about 0.16, and it flattens out at both ends. Corners lie beyond radius
                // 1 and clamp to 0.
                t->SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
            }
        t->Apply();
        return t;
    }();
    return sprite;
}

void RegisterGeneratedAssets() {
    RegisterGirlAssets();
    engine::AssetLibrary<Texture>::SetGenerator([](const std::string& name) -> std::shared_ptr<Texture> {
        static const std::regex tyre("tire_tex_([0-9]{1,4})"), disc("disc_tex_([0-9]{1,4})"),
            decal("decal_motor_([0-9]{1,4})");
        if (int n = Number(name, tyre); n >= 0) return TyreTexture(n);
        if (int n = Number(name, disc); n >= 0) return DiscTexture(name, n);
        // These names carry no number, so the pattern above rejects them and -1 asks for the grey
        // hub.
        if (name == "disc_tex_default_x" || name == "disc_tex_default_sport") return DiscTexture(name, -1);
        if (int n = Number(name, decal); n >= 0) return DecalTexture(n);
        // The last resort for textures: girl names are handled there, and anything else comes back
        // null.
        return GirlTexture(name);
    });
    engine::AssetLibrary<Mesh>::SetGenerator([](const std::string& name) -> std::shared_ptr<Mesh> {
        static const std::regex rim("rim_([a-z]+)_([0-9]{1,4})_([fr])");
        std::smatch m;
        if (!std::regex_match(name, m, rim)) return nullptr;
        const int family = Family(m[1].str());
        if (family < 0) return nullptr;
        // Doubling the number leaves even values for front rims and odd ones for rear rims, so a
        // pair never shares an n.
        return RimMesh(name, std::stoi(m[2].str()) * 2 + (m[3].str() == "r" ? 1 : 0), family);
    });
    // "MeshWheel/rim_x_1_f.mesh" becomes "rim_x_1_f". A wrong address and a name the library
    // cannot supply end in the same error.
    engine::Addressables::RegisterProvider<Mesh>([](const std::string& address, std::string& error) {
        static const std::regex re("MeshWheel/(.+)\\.mesh");
        std::smatch m;
        std::shared_ptr<Mesh> mesh;
        if (std::regex_match(address, m, re)) mesh = engine::AssetLibrary<Mesh>::Get(m[1].str());
        if (!mesh) error = "no mesh at this address";
        return mesh;
    });
    // Only decals can be reached by address here; tyre and disc names do not match this pattern.
    engine::Addressables::RegisterProvider<Texture>([](const std::string& address, std::string& error) {
        static const std::regex re("Motor_Tex/Decal_Motor_Tex/(decal_motor_[0-9]{1,4})\\.png");
        std::smatch m;
        std::shared_ptr<Texture> tex;
        if (std::regex_match(address, m, re)) tex = engine::AssetLibrary<Texture>::Get(m[1].str());
        if (!tex) error = "no texture at this address";
        return tex;
    });
}
