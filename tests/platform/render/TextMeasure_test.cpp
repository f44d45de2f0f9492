#include <gtest/gtest.h>

#include "platform/render/Font.h"
#include "platform/render/TextMeasure.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Layout sizes come from the font's advances once installed, without any window or GL context,
// and the estimate returns only when the last holder lets go.
TEST(TextMeasureTest, FontMetricsWithoutAWindowAndNestedInstalls) {
    auto font = Font::Load(Font::DefaultRegularPath(), Font::DefaultBoldPath());
    if (!font) GTEST_SKIP() << "DejaVu fonts are not installed";
    testing_support::TestWorld tw;
    GameObject* root = UiFactory::Canvas("Root");
    Text* narrow = UiFactory::TextNode("narrow", root, "iiii");
    Text* wide = UiFactory::TextNode("wide", root, "WWWW");
    const float estimate = narrow->PreferredSize(0);
    ASSERT_EQ(estimate, wide->PreferredSize(0)) << "the estimate is monospace";

    ASSERT_TRUE(TextMeasure::Install());
    ASSERT_TRUE(TextMeasure::Install());
    EXPECT_TRUE(TextMeasure::installed());
    for (Text* t : {narrow, wide}) {
        Vector2 want = font->Measure(t->PlainText(), t->fontSize());
        EXPECT_EQ(t->PreferredSize(0), want.x) << t->text();
        EXPECT_EQ(t->PreferredSize(1), want.y) << t->text();
    }
    EXPECT_LT(narrow->PreferredSize(0), wide->PreferredSize(0));

    TextMeasure::Uninstall();
    EXPECT_TRUE(TextMeasure::installed()) << "one holder is left";
    EXPECT_LT(narrow->PreferredSize(0), wide->PreferredSize(0));
    TextMeasure::Uninstall();
    TextMeasure::Uninstall();  // one too many: harmless
    EXPECT_FALSE(TextMeasure::installed());
    EXPECT_EQ(narrow->PreferredSize(0), estimate);
}

}  // namespace
