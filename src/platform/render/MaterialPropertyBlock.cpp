/*
 * Looks up overrides by name and reads zeros when none is stored. A caller that must tell an unset
 * value from a stored zero asks HasColor or HasFloat first.
 */
#include "platform/render/MaterialPropertyBlock.h"

namespace engine {

Color MaterialPropertyBlock::GetColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color{0.0f, 0.0f, 0.0f, 0.0f} : it->second;
}

float MaterialPropertyBlock::GetFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

}  // namespace engine
