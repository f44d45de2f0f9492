#include "platform/tween/RenderTweens.h"

#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenRunner.h"

namespace engine {

FloatTween DOGradientColor(MeshRenderer* renderer, Gradient gradient, float from, float to, float duration) {
    if (!renderer) return nullptr;
    renderer->material();
    std::shared_ptr<Material> own = renderer->sharedMaterial;
    own->color = gradient.Evaluate(from);
    auto value = std::make_shared<float>(from);
    auto t = std::make_shared<Tweener<float>>(
        [value] { return *value; },
        [value, own, g = std::move(gradient)](const float& v) {
            *value = v;
            own->color = g.Evaluate(v);
        },
        to, duration);
    t->From(from);
    t->SetTarget(renderer);
    return Tweens::Register(t);
}

ColorTween DOBlockColor(MeshRenderer* renderer, std::shared_ptr<MaterialPropertyBlock> block, std::string property,
                        Color from, Color to, float duration) {
    if (!renderer || !block) return nullptr;
    auto apply = [renderer, block, property](const Color& c) {
        block->SetColor(property, c);
        renderer->SetPropertyBlock(*block);
    };
    auto t = std::make_shared<Tweener<Color>>([block, property] { return block->GetColor(property); }, apply, to,
                                              duration);
    // The last step writes `to` exactly and hands the block over once more.
    t->From(from);
    // The target is the block, but the tween must not outlive the renderer it writes to.
    t->SetTarget(block.get(), renderer->Token());
    return Tweens::Register(t);
}

}  // namespace engine
