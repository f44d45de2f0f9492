/*
 * Compares the ways of colouring a renderer by what they share: SetColor writes to the material in
 * place, SetAlpha and the gradient DOColor first give the renderer its own copy, and DOColorBlock
 * leaves the material alone and writes a property block. Two renderers start on one material, so a
 * change that leaks shows up on the second. The tween tests also destroy a renderer in mid-run and
 * expect no tween to be left playing. A last test covers placing transforms onto preset positions
 * by index.
 */
#include <gtest/gtest.h>

#include "base/ColorExtend.h"
#include "base/MaterialPropertyBlockExtend.h"
#include "base/ShapeTransform.h"
#include "platform/core/GameObject.h"
#include "platform/math/Gradient.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenRunner.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Two renderers sharing one material, as a template's parts do.
struct SharedPair {
    std::shared_ptr<Material> shared = Material::Create("paint", Color::green());
    MeshRenderer* a;
    MeshRenderer* b;
    SharedPair() {
        a = GameObject::Create("a")->AddComponent<MeshRenderer>();
        b = GameObject::Create("b")->AddComponent<MeshRenderer>();
        // Both renderers hold the same pointer, so comparing sharedMaterial with shared tells
        // whether a copy was made.
        a->sharedMaterial = b->sharedMaterial = shared;
    }
};

Gradient RedToBlue() {
    Gradient g;
    // Red fades to blue while alpha falls from 1 to 0.5. At 0.25 that gives red 0.75, blue 0.25
    // and alpha 1 - 0.25 x 0.5 = 0.875.
    g.SetKeys({{Color::red(), 0.0f}, {Color::blue(), 1.0f}}, {{1.0f, 0.0f}, {0.5f, 1.0f}});
    return g;
}

TEST(RendererColours, SetColorIsSharedSetAlphaIsOwn) {
    testing_support::TestWorld tw;
    SharedPair p;
    EXPECT_EQ(ColorExtend::SetColor(p.a, Color::red()), Color::red());
    EXPECT_EQ(p.b->sharedMaterial->color, Color::red()) << "the shared material changes for every renderer";

    Color c = ColorExtend::SetAlpha(p.a, 0.25f);
    // Only alpha changes; the red set just before is carried over into the copy.
    EXPECT_EQ(c, (Color{1, 0, 0, 0.25f}));
    EXPECT_EQ(p.a->sharedMaterial->color, c);
    EXPECT_NE(p.a->sharedMaterial, p.shared) << "alpha goes on an own copy";
    EXPECT_EQ(p.b->sharedMaterial->color, Color::red());

    // After the copy, SetColor reaches only the renderer's own material.
    ColorExtend::SetColor(p.a, Color::white());
    EXPECT_EQ(p.b->sharedMaterial->color, Color::red());

    MeshRenderer* bare = GameObject::Create("bare")->AddComponent<MeshRenderer>();
    // The requested colour is returned even when there is nothing to paint, so callers can use the
    // result without checking the renderer first.
    EXPECT_EQ(ColorExtend::SetColor(bare, Color::blue()), Color::blue());  // no material: nothing to colour
    EXPECT_EQ(ColorExtend::SetColor(static_cast<MeshRenderer*>(nullptr), Color::blue()), Color::blue());
    // SetAlpha has no colour to start from when the material is null, so it returns a default
    // Color rather than one with the requested alpha.
    EXPECT_EQ(ColorExtend::SetAlpha(static_cast<Material*>(nullptr), 0.5f), Color{});
}

TEST(RendererColours, GradientColourRunsOnScaledTimeOnAnOwnCopy) {
    testing_support::TestWorld tw;
    SharedPair p;
    // Runs from gradient position 0.25 to 1 over one second, and returns the colour at the
    // starting position.
    Color start = ColorExtend::DOColor(p.a, RedToBlue(), 1.0f, 0.25f, 1.0f);
    EXPECT_EQ(start, (Color{0.75f, 0, 0.25f, 0.875f}));
    EXPECT_EQ(p.a->sharedMaterial->color, start) << "coloured at once, before the first step";
    EXPECT_EQ(p.b->sharedMaterial->color, Color::green());

    Time::SetTimeScale(0.0f);
    tw.StepFrames(30);
    EXPECT_EQ(p.a->sharedMaterial->color, start) << "scaled time: frozen with the game";
    // The time scale is global, so it must go back to 1 both for the rest of this test and for the
    // tests after it.
    Time::SetTimeScale(1.0f);
    tw.StepSeconds(0.5);
    const Color mid = p.a->sharedMaterial->color;
    // No easing is set here, so the midpoint is only bounded, not compared with an exact colour.
    EXPECT_GT(mid.b, 0.25f);
    EXPECT_LT(mid.b, 1.0f);
    // Red and blue add up to 1 everywhere on this gradient, so the sum proves the colour was
    // sampled from it whatever the easing.
    EXPECT_NEAR(mid.r + mid.b, 1.0f, 1e-5f) << "every step is a colour of the gradient";
    // Together with the half second before, this makes 1.1 seconds of running time, past the end
    // of the one-second tween.
    tw.StepSeconds(0.6);
    EXPECT_EQ(p.a->sharedMaterial->color, (Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(p.b->sharedMaterial->color, Color::green());
}

TEST(RendererColours, GradientTweenDiesWithItsRenderer) {
    testing_support::TestWorld tw;
    SharedPair p;
    ColorExtend::DOColor(p.a, RedToBlue(), 1.0f, 0.0f, 1.0f);
    tw.Step();
    DestroyImmediate(p.a->gameObject());
    tw.StepSeconds(1.2);  // must not write through the dead renderer
    // The steps outlast the tween's duration, so this also rules out one that idles on without its
    // renderer.
    EXPECT_EQ(Tweens::PlayingCount(), 0);
}

TEST(PropertyBlockColour, AnimatesTheBlockNotTheMaterial) {
    testing_support::TestWorld tw;
    SharedPair p;
    MaterialPropertyBlock existing;
    // An unrelated value placed in the block beforehand shows whether the tween keeps what is
    // there or starts from an empty block.
    existing.SetFloat("_Glow", 2.0f);
    p.a->SetPropertyBlock(existing);

    auto tween = MaterialPropertyBlockExtend::DOColorBlock(p.a, "_Color", Color::red(), Color::blue(), 1.0f);
    ASSERT_TRUE(tween);
    // Linear easing makes the halfway colour predictable: red falls from 1 to about 0.5. The
    // tolerance of 0.05 leaves room for where the frame steps land.
    tween->SetEase(Ease::Linear);
    tw.StepSeconds(0.5);
    MaterialPropertyBlock now;
    p.a->GetPropertyBlock(now);
    EXPECT_NEAR(now.GetColor("_Color").r, 0.5f, 0.05f);
    EXPECT_EQ(now.GetFloat("_Glow"), 2.0f) << "starts from the renderer's current block";
    EXPECT_NEAR(p.a->drawnColor().b, now.GetColor("_Color").b, 1e-6f);
    tw.StepSeconds(0.6);
    p.a->GetPropertyBlock(now);
    EXPECT_EQ(now.GetColor("_Color"), Color::blue());
    EXPECT_EQ(p.a->drawnColor(), Color::blue());
    // The second renderer has no block of its own and still draws the shared green.
    EXPECT_EQ(p.b->drawnColor(), Color::green());
    EXPECT_EQ(p.shared->color, Color::green()) << "the material is untouched";
    EXPECT_EQ(p.a->sharedMaterial, p.shared) << "no material copy";
}

TEST(PropertyBlockColour, KilledByItsBlockAndGoneWithItsRenderer) {
    testing_support::TestWorld tw;
    SharedPair p;
    auto tween = MaterialPropertyBlockExtend::DOColorBlock(p.a, "_Color", Color::red(), Color::blue(), 1.0f);
    tw.Step();
    // Kill takes the tween's target and returns how many tweens it stopped, here exactly one.
    EXPECT_EQ(Tweens::Kill(tween->target()), 1);
    Color killedAt = p.a->drawnColor();
    tw.StepSeconds(1.2);
    // Stepping past the full duration shows that killing freezes the colour where it was and does
    // not jump to the end value.
    EXPECT_EQ(p.a->drawnColor(), killedAt);

    MaterialPropertyBlockExtend::DOColorBlock(p.b, "_Color", Color::red(), Color::blue(), 1.0f);
    tw.Step();
    DestroyImmediate(p.b->gameObject());
    tw.StepSeconds(1.2);  // must not apply the block to the dead renderer
    EXPECT_EQ(Tweens::PlayingCount(), 0);
    EXPECT_EQ(MaterialPropertyBlockExtend::DOColorBlock(nullptr, "_Color", Color::red(), Color::blue(), 1.0f), nullptr);
}

TEST(ShapeTransformTest, MovesEntriesOntoPresetsByIndex) {
    testing_support::TestWorld tw;
    auto* shape = GameObject::Create("shape")->AddComponent<ShapeTransform>();
    for (int i = 0; i < 4; ++i) {
        GameObject* preset = GameObject::Create("p" + std::to_string(i), shape->gameObject());
        // Preset i stands at (i, 10, 0), so an item's x tells which preset it was given.
        preset->transform().SetLocalPosition({float(i), 10.0f, 0.0f});
        shape->posList.push_back(preset);
    }
    EXPECT_EQ(shape->totalPos(), 4);
    std::vector<Transform*> items;
    for (int i = 0; i < 3; ++i) {
        GameObject* item = GameObject::Create("i" + std::to_string(i));
        item->transform().SetLocalPosition({-1, -1, -1});
        items.push_back(&item->transform());
    }
    // Kept aside before its slot is emptied, so the test can still confirm that the transform was
    // not moved.
    Transform* skipped = items[1];
    items[1] = nullptr;
    DestroyImmediate(shape->posList[2].Get());  // a preset that is gone

    // Three items meet four presets, with a hole at item 1 and a dead preset at 2, so only item 0
    // moves. Gaps are passed over without shifting later items onto other presets.
    EXPECT_EQ(shape->SetChildPos(&items), shape);
    EXPECT_EQ(items[0]->localPosition(), Vector3(0, 10, 0));
    EXPECT_EQ(skipped->localPosition(), Vector3(-1, -1, -1));
    EXPECT_EQ(items[2]->localPosition(), Vector3(-1, -1, -1)) << "its preset was destroyed";
    // A null list is accepted and still returns the shape.
    EXPECT_EQ(shape->SetChildPos(nullptr), shape);
}

}  // namespace
