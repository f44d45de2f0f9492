/*
 * Builds volumes with override profiles in a test world and checks the single settings value that
 * Resolve folds them into. The one test runs as a chain: each stage changes the volumes left by
 * the stage before, so its steps cannot be reordered. The base volume stays unchanged from the
 * second volume on, which makes the effect of weight, clamping and switching off readable from the
 * numbers alone.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/PostProcessing.h"
#include "support/TestWorld.h"

using namespace engine;

TEST(PostProcessing, OverridesBlendByActiveFlagWeightAndPriority) {
    testing_support::TestWorld tw;
    EXPECT_FALSE(PostProcessSettings::Resolve().AnyEffect()) << "no volume, nothing to draw";

    auto* base = GameObject::Create("PostVolume")->AddComponent<Volume>();
    auto* lens = base->sharedProfile->Add<LensDistortion>();
    auto* vig = base->sharedProfile->Add<Vignette>();
    vig->intensity = 0.6f;
    lens->intensity = -0.4f;
    EXPECT_EQ(base->sharedProfile->Add<LensDistortion>(), lens) << "one override per kind";
    EXPECT_FALSE(PostProcessSettings::Resolve().AnyEffect()) << "inactive overrides keep their values, draw nothing";
    EXPECT_FLOAT_EQ(lens->intensity, -0.4f);

    lens->active = true;
    auto s = PostProcessSettings::Resolve();
    EXPECT_TRUE(s.AnyEffect());
    EXPECT_FLOAT_EQ(s.lensIntensity, -0.4f);
    // The vignette holds 0.6 but was never made active, so it resolves to 0 even though its volume
    // now draws the lens effect.
    EXPECT_FLOAT_EQ(s.vignetteIntensity, 0.0f);

    // A higher-priority volume at half weight blends over the first.
    auto* top = GameObject::Create("Flash")->AddComponent<Volume>();
    top->priority = 1.0f;
    top->weight = 0.5f;
    auto* colour = top->sharedProfile->Add<ColorAdjustments>();
    colour->active = true;
    colour->saturation = -100.0f;
    auto* lens2 = top->sharedProfile->Add<LensDistortion>();
    lens2->active = true;
    lens2->intensity = 0.4f;
    s = PostProcessSettings::Resolve();
    // At weight 0.5, saturation goes halfway from its default 0 to -100, and the lens halfway from
    // the base's -0.4 to 0.4, which is 0.
    EXPECT_FLOAT_EQ(s.saturation, -50.0f);
    EXPECT_NEAR(s.lensIntensity, 0.0f, 1e-6f);

    // Out-of-range and non-finite values are clamped or ignored, never drawn as they stand.
    colour->saturation = 1e9f;
    lens2->intensity = std::numeric_limits<float>::quiet_NaN();
    top->weight = 1.0f;
    s = PostProcessSettings::Resolve();
    EXPECT_FLOAT_EQ(s.saturation, 100.0f);
    EXPECT_FLOAT_EQ(s.lensIntensity, 0.0f);

    top->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(PostProcessSettings::Resolve().saturation, 0.0f) << "a switched-off volume adds nothing";
    // The pointer's type tells TryGet which kind of override to look for.
    ChromaticAberration* missing = nullptr;
    EXPECT_FALSE(base->sharedProfile->TryGet(missing)) << "an absent override reads as absent";
}
