/*
 * Exercises the animated number text and the small helpers for strings, colours, dates and
 * rotations. A count writes interpolated numbers into the text, then punches its scale up to 1.1
 * and back, and only then calls its callback. The tests advance the clock by hand in steps of 1/32
 * s, which binary floating point holds exactly, so frames land precisely on the ends of the
 * phases. Time scale is a global setting, so tests that freeze it set it back to 1.
 */
#include <gtest/gtest.h>

#include "base/ColorExtend.h"
#include "base/DateTimeConverter.h"
#include "base/StringExtend.h"
#include "base/TextExtension.h"
#include "base/TransformExtend.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "support/TestWorld.h"

using namespace engine;

TEST(TextExtensionTest, CountsWholeNumbersThenPunchesOnUnscaledTime) {
    testing_support::TestWorld tw;
    auto* txt = UiFactory::TextNode("coins", UiFactory::Canvas("Root"), "1000");
    // Scaled time is frozen, so progress can only come from the unscaled clock.
    Time::SetTimeScale(0.0f);
    bool done = false;
    TextExtension::DONumberUnscaled(txt, 1000, 1250, "#0", [&] { done = true; });
    std::vector<std::string> seen;
    float maxScale = 1.0f;
    // 32 * 875 / 1000 is 28 frames, the whole 0.875 s, plus 2 to spare. Frame 20 falls exactly on
    // the peak at 0.625 s, which is why the largest scale seen can be compared with 1.1.
    for (int i = 0; i < 32 * 875 / 1000 + 2; ++i) {
        tw.Step(1.0 / 32);
        seen.push_back(txt->text());
        maxScale = std::max(maxScale, txt->gameObject()->transform().localScale().x);
    }
    for (const auto& s : seen) EXPECT_EQ(s.find('.'), std::string::npos) << s;
    EXPECT_EQ(txt->text(), "1250");
    EXPECT_FLOAT_EQ(maxScale, 1.1f);
    EXPECT_TRUE(done);  // 0.5 + 0.125 + 0.25 s
    EXPECT_EQ(txt->gameObject()->transform().localScale(), Vector3(1.0f));

    // A second count jumps the first to its end, then starts from its own start.
    TextExtension::DONumberUnscaled(txt, 0, 10, "#0");
    tw.Step(1.0 / 32);
    TextExtension::DONumberUnscaled(txt, 500, 600, "#0");
    // Checked before any step: starting the second count has already finished the first one at 10.
    EXPECT_EQ(txt->text(), "10");
    tw.Step(1.0 / 32);
    EXPECT_GE(std::stoi(txt->text()), 500);
    Time::SetTimeScale(1.0f);
    TextExtension::DONumber(nullptr, 0, 1);  // absent target: nothing
}

TEST(ExtensionHelpers, StringsColoursDatesRotations) {
    EXPECT_EQ(StringExtend::RegexToId("Big City-Bike"), "big_city_bike");
    EXPECT_EQ(StringExtend::RegexToId("INDIGO"), "indigo");
    EXPECT_EQ(StringExtend::RegexToId(""), "");

    // The alpha byte is written in hex, 128 becoming 80. The rich text tag in the next check
    // ignores the colour's alpha and writes FF.
    EXPECT_EQ(ColorExtend::ConverterColor(Color::red(), 128), "FF000080");
    EXPECT_EQ(ColorExtend::ConvertStringColor("hi", {0, 1, 0, 0.2f}), "<color=#00FF00FF>hi</color>");
    EXPECT_FLOAT_EQ(ColorExtend::SetAlpha(Color::white(), -1).a, 1.0f);
    // This overload takes alpha on a 0 to 255 scale, 51 / 255 = 0.2, while the one for images
    // below takes a fraction.
    EXPECT_FLOAT_EQ(ColorExtend::SetAlpha(Color::white(), 51).a, 0.2f);

    testing_support::TestWorld tw;
    auto* img = UiFactory::ImageNode("letter", UiFactory::Canvas("Root"));
    img->color = {0.2f, 0.4f, 0.6f, 1.0f};
    ColorExtend::SetAlpha(img, 0.6f);
    EXPECT_EQ(img->color, (Color{0.2f, 0.4f, 0.6f, 0.6f}));

    const auto now = std::chrono::system_clock::now();
    EXPECT_EQ(DateTimeConverter::ToCountDown(now + std::chrono::seconds(59 * 60 + 5), now), "59:05");
    EXPECT_EQ(DateTimeConverter::ToCountDown(now + std::chrono::hours(25), now), "01:00:00");
    EXPECT_EQ(DateTimeConverter::ToCountDown(now - std::chrono::seconds(1), now), "");
    const auto fallback = DateTimeConverter::ToDateTime("not a date");
    EXPECT_EQ(fallback, DateTimeConverter::ToDateTime("1999-01-01 00:00:00"));
    // These dates are well formed but out of reach for a system_clock counting nanoseconds in 64
    // bits, which spans roughly 1677 to 2262. They must give the fallback instead of wrapping
    // round to some other date.
    for (const char* beyond : {"0001-01-01 00:00:00", "1600-06-01T12:00:00", "9999-12-31 23:59:59"})
        EXPECT_EQ(DateTimeConverter::ToDateTime(beyond), fallback) << beyond;
    EXPECT_LT(DateTimeConverter::ToDateTime("2024-03-01T10:00:00"), DateTimeConverter::ToDateTime("2024-03-01 10:00:01"));

    auto* go = GameObject::Create("r");
    go->transform().SetLocalEulerAngles({0, 0, 270});
    // The same 270 degree turn comes back signed from one helper, as -90, and unsigned from the 2D
    // one.
    EXPECT_NEAR(TransformExtend::GetLocalRotation(go->transform()).z, -90.0f, 1e-3f);
    EXPECT_NEAR(TransformExtend::GetLocalRotation2D(go->transform()), 270.0f, 1e-3f);
}

TEST(TextExtensionTest, CountThenPunchTimelineAndScaledFormStandsStillWhenFrozen) {
    testing_support::TestWorld tw;
    auto* root = UiFactory::Canvas("Root");
    auto* txt = UiFactory::TextNode("gems", root, "");
    auto scale = [&] { return txt->gameObject()->transform().localScale().x; };
    // A counter instead of a flag, so a callback that ran twice would show.
    int done = 0;
    TextExtension::DONumber(txt, 1000, 1250, [&] { ++done; });  // canvas form: 0.5 s, scaled time
    const double dt = 1.0 / 32;
    tw.StepFrames(16, dt);  // 0.5 s: the count has ended
    EXPECT_EQ(txt->text(), "1250");
    EXPECT_EQ(scale(), 1.0f);
    tw.StepFrames(4, dt);  // 0.625 s: the punch is at its peak
    EXPECT_FLOAT_EQ(scale(), 1.1f);
    tw.StepFrames(7, dt);  // 0.84375 s: on its way back
    EXPECT_GT(scale(), 1.0f);
    EXPECT_EQ(done, 0);
    tw.StepFrames(1, dt);  // 0.875 s
    EXPECT_EQ(scale(), 1.0f);
    EXPECT_EQ(done, 1);

    Time::SetTimeScale(0.0f);
    TextExtension::DONumber(txt, 0, 100, 1.0f, "0.0", [&] { ++done; });
    // Two seconds of frames pass, twice the length of the count, and the text still shows its
    // start value.
    tw.StepFrames(64, dt);
    EXPECT_EQ(txt->text(), "0.0");
    Time::SetTimeScale(1.0f);
    // 16 frames are half of the 1 s count: 1 - (1 - 0.5)^2 = 0.75, so 75.0 of 100.
    tw.StepFrames(16, dt);
    EXPECT_EQ(txt->text(), "75.0");  // the library's default ease, out-quad, at half time

    // Destroyed halfway through the count. Its callback must not run either, so done stays at the
    // 1 from the first count.
    DestroyImmediate(txt->gameObject());  // the count dies with its text, silently
    tw.StepFrames(64, dt);
    EXPECT_EQ(done, 1);
}
