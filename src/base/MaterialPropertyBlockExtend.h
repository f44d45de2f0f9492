#pragma once
// Colour animation through a renderer's property block, leaving its material untouched.
#include <string>

#include "platform/math/Color.h"
#include "platform/tween/TweenExtensions.h"

namespace engine {
class MeshRenderer;
}

class MaterialPropertyBlockExtend {
public:
    // Starts from a copy of the renderer's current block with colorName set to fromColor and
    // animates it to toColor on scaled time, applying the block at every step. The tween's
    // target is that block.
    static engine::ColorTween DOColorBlock(engine::MeshRenderer* target, const std::string& colorName,
                                           engine::Color fromColor, engine::Color toColor, float duration);
};
