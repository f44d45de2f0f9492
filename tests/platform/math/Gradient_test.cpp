/*
 * Checks how Gradient turns a time into a colour: colour keys and alpha keys are interpolated as
 * two separate lists, and the end keys hold outside their range. Empty and coinciding keys are
 * covered too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Gradient.h"

using namespace engine;

TEST(GradientTest, BlendsColourAndAlphaKeysSeparately) {
    Gradient g;
    // Out of order on purpose: keys are kept sorted by time.
    g.SetKeys({{Color::blue(), 1.0f}, {Color::red(), 0.0f}, {Color::green(), 0.5f}},
              {{0.0f, 1.0f}, {1.0f, 0.0f}});
    struct Case {
        float t;
        Color want;
    };
    // At 0.25 the colour is halfway from red at 0 to green at 0.5, while alpha has gone a quarter
    // of its way from 1 to 0, giving 0.75.
    const Case cases[] = {
        {-1.0f, {1, 0, 0, 1}},      {0.0f, {1, 0, 0, 1}},      {0.25f, {0.5f, 0.5f, 0, 0.75f}},
        {0.5f, {0, 1, 0, 0.5f}},    {0.75f, {0, 0.5f, 0.5f, 0.25f}}, {1.0f, {0, 0, 1, 0}},
        {7.0f, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(g.Evaluate(c.t), c.want) << "t=" << c.t;
}

TEST(GradientTest, EmptyIsWhiteAndOneKeyHoldsEverywhere) {
    Gradient empty;
    EXPECT_EQ(empty.Evaluate(0.3f), Color::white());
    Gradient one;
    // Without alpha keys the result stays opaque.
    one.SetKeys({{Color::red(), 0.7f}}, {});
    EXPECT_EQ(one.Evaluate(0.0f), Color::red());
    EXPECT_EQ(one.Evaluate(1.0f), Color::red());
    // Two keys at one time: no division by zero.
    Gradient step;
    step.SetKeys({{Color::red(), 0.5f}, {Color::blue(), 0.5f}}, {});
    Color c = step.Evaluate(0.5f);
    EXPECT_TRUE(std::isfinite(c.r) && std::isfinite(c.b));
}
