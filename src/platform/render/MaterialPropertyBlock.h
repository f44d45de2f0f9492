#pragma once
// Per-renderer overrides of named material properties, applied at draw time without copying
// the material ("_Color" replaces the material's colour).
#include <map>
#include <string>

#include "platform/math/Color.h"

namespace engine {

class MaterialPropertyBlock {
public:
    void SetColor(const std::string& property, const Color& c) { colors_[property] = c; }
    // Unset colours read clear (all zero).
    Color GetColor(const std::string& property) const;
    bool HasColor(const std::string& property) const { return colors_.count(property) != 0; }
    void SetFloat(const std::string& property, float v) { floats_[property] = v; }
    // Unset floats read 0.
    float GetFloat(const std::string& property) const;
    bool HasFloat(const std::string& property) const { return floats_.count(property) != 0; }
    bool isEmpty() const { return colors_.empty() && floats_.empty(); }
    void Clear() {
        colors_.clear();
        floats_.clear();
    }

private:
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
};

}  // namespace engine
