#pragma once
// Tweens of renderer colours. Each dies with its renderer.
#include <memory>
#include <string>

#include "platform/math/Gradient.h"
#include "platform/tween/TweenExtensions.h"

namespace engine {

class MeshRenderer;
class MaterialPropertyBlock;

// Gives the renderer its own material copy, then animates a value from `from` to `to`, colouring
// that copy with the gradient at each value. Targets the renderer.
FloatTween DOGradientColor(MeshRenderer* renderer, Gradient gradient, float from, float to, float duration);
// Animates one named colour of the block from `from` to `to`, handing the block to the renderer
// at every step. Targets the block.
ColorTween DOBlockColor(MeshRenderer* renderer, std::shared_ptr<MaterialPropertyBlock> block, std::string property,
                        Color from, Color to, float duration);

}  // namespace engine
