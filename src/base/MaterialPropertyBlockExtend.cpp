/*
 * Prepares a property block with the start colour and hands it to a colour tween, returning null
 * without a target.
 */
#include "base/MaterialPropertyBlockExtend.h"

#include <memory>

#include "platform/render/MeshRenderer.h"
#include "platform/tween/RenderTweens.h"

engine::ColorTween MaterialPropertyBlockExtend::DOColorBlock(engine::MeshRenderer* target, const std::string& colorName,
                                                             engine::Color fromColor, engine::Color toColor,
                                                             float duration) {
    if (!target) return nullptr;
    auto block = std::make_shared<engine::MaterialPropertyBlock>();
    // Reading the current block first keeps the renderer's other overrides.
    target->GetPropertyBlock(*block);
    block->SetColor(colorName, fromColor);
    return engine::DOBlockColor(target, block, colorName, fromColor, toColor, duration);
}
