/*
 * Sends named property access to the right storage: the names of the main colour and main texture
 * go to public fields, and other names go to one map per value type. Reads use find rather than
 * operator[], so asking for an unset name gives a default and adds no entry.
 */
#include "platform/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::Create(std::string name, Color c) {
    return std::make_shared<Material>(std::move(name), c);
}

void Material::SetColor(const std::string& property, const Color& c) {
    if (property == "_Color")
        color = c;
    else
        colors_[property] = c;
}

Color Material::GetColor(const std::string& property) const {
    if (property == "_Color") return color;
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::white() : it->second;
}

float Material::GetFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

// "_BaseMap" is the lit shader's name for the main texture.
void Material::SetTexture(const std::string& property, std::shared_ptr<Texture> t) {
    if (property == "_MainTex" || property == "_BaseMap")
        mainTexture = std::move(t);
    else
        textures_[property] = std::move(t);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
    if (property == "_MainTex" || property == "_BaseMap") return mainTexture;
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

bool Material::HasProperty(const std::string& property) const {
    // The built-in names answer true even while mainTexture is null. Other names count once stored
    // in one of the three maps, so a name set only as a float is present here although GetColor
    // still reads white for it.
    return property == "_Color" || property == "_MainTex" || property == "_BaseMap" || colors_.count(property) || floats_.count(property) ||
           textures_.count(property);
}

}  // namespace engine
