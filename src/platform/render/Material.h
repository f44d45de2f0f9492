#pragma once
// How a mesh is shaded: a colour, a texture and named properties ("_Color" and "_MainTex" are
// the colour and the texture). Renderers share one material unless they ask for their own copy.
#include <map>
#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/render/Texture.h"

namespace engine {

class Material {
public:
    std::string name;
    Color color = Color::white();
    std::shared_ptr<Texture> mainTexture;
    // Blended with the colour's and the vertices' alpha, drawn after opaque geometry.
    bool transparent = false;
    // Ignores the light (skid marks, particles, lines, sky-lit signs).
    bool unlit = false;
    bool doubleSided = false;
    // Not written to the depth buffer (for overlays such as the guide path).
    bool depthWrite = true;

    Material() = default;
    explicit Material(std::string n, Color c = Color::white()) : name(std::move(n)), color(c) {}
    static std::shared_ptr<Material> Create(std::string name, Color c = Color::white());
    // A copy with the same properties.
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    void SetColor(const std::string& property, const Color& c);
    // Unknown colours read white.
    Color GetColor(const std::string& property) const;
    void SetFloat(const std::string& property, float v) { floats_[property] = v; }
    // Unknown floats read 0.
    float GetFloat(const std::string& property) const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;
    bool HasProperty(const std::string& property) const;

private:
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace engine
