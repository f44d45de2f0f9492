/*
 * Checks the rectangles, scale factors and text runs that the UI computes, using hand-worked
 * numbers. The layout tests build a small tree, set anchors or a layout group, run a layout pass
 * and compare canvas-space rectangles whose y grows upwards from the bottom left. A pass comes
 * from a world step or from ForceUpdateCanvases, and it has to follow the last change to the tree.
 * Screen resolution is shared between tests, so the fixture sets it before and after each one.
 */
#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Compares within a thousandth of a unit, since the values come from chained float arithmetic. The
// label tells which rectangle failed when a test checks several.
void ExpectRect(const Rect& r, float x, float y, float w, float h, const char* what) {
    EXPECT_NEAR(r.x, x, 1e-3f) << what;
    EXPECT_NEAR(r.y, y, 1e-3f) << what;
    EXPECT_NEAR(r.width, w, 1e-3f) << what;
    EXPECT_NEAR(r.height, h, 1e-3f) << what;
}

class UiLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetResolution(1080, 1920); }
    void TearDown() override { Screen::SetResolution(1080, 1920); }
    testing_support::TestWorld tw;
};

}  // namespace

TEST_F(UiLayoutTest, AnchorsPivotAndScalerGiveCanvasRects) {
    auto* root = UiFactory::Canvas("Root", {1080, 1920}, 0.0f);
    auto* panel = UiFactory::Stretched("panel", root);
    auto* rt = RectTransform::Of(panel);
    rt->sizeDelta = {-100.0f, -200.0f};  // 50 px margin left/right, 100 top/bottom
    auto* corner = UiFactory::Node("corner", panel, {200, 100});
    auto* crt = RectTransform::Of(corner);
    crt->anchorMin = crt->anchorMax = {1.0f, 1.0f};
    crt->pivot = {1.0f, 1.0f};
    crt->anchoredPosition = {-10.0f, -20.0f};
    ExpectRect(rt->CanvasRect(), 50, 100, 980, 1720, "panel");
    // The panel's top right corner is (50 + 980, 100 + 1720) = (1030, 1820). With anchor and pivot
    // both at that corner, the offset moves the node's own top right to (1020, 1800), and
    // subtracting its size gives (820, 1700).
    ExpectRect(crt->CanvasRect(), 1030 - 10 - 200, 1820 - 20 - 100, 200, 100, "corner");

    // A screen twice as wide as the reference, matching width: the canvas stays 1080 wide.
    Screen::SetResolution(2160, 3840);
    EXPECT_FLOAT_EQ(root->GetComponent<Canvas>()->scaleFactor(), 2.0f);
    // The rectangle is in canvas units, so doubling the screen changes the scale factor and leaves
    // these numbers alone.
    ExpectRect(rt->CanvasRect(), 50, 100, 980, 1720, "panel at 2x");
    // Matching height on a wider screen: log-blend of the two ratios.
    Screen::SetResolution(1080 * 2, 1920);
    root->GetComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;
    // The width ratio is 2 and the height ratio 1. Blending their logarithms half and half gives
    // 2^0.5, about 1.414, where a plain average would give 1.5.
    EXPECT_NEAR(root->GetComponent<Canvas>()->scaleFactor(), std::sqrt(2.0f), 1e-5f);
}

TEST_F(UiLayoutTest, VerticalGroupWithFitterStacksChildrenTopDown) {
    auto* root = UiFactory::Canvas("Root");
    auto* content = UiFactory::Node("content", root, {400, 0});
    auto* crt = RectTransform::Of(content);
    crt->anchorMin = crt->anchorMax = {0.5f, 1.0f};
    // Anchor and pivot sit at the top centre, so the content grows downwards when the fitter sets
    // its height and its top edge stays at 1920.
    crt->pivot = {0.5f, 1.0f};
    auto* group = content->AddComponent<VerticalLayoutGroup>();
    // Order is left, right, top, bottom, as the expected cells show: 10 in from each side, 20 from
    // the top.
    group->padding = {10, 10, 20, 30};
    group->spacing = 5.0f;
    group->childForceExpandHeight = false;
    auto* fitter = content->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i) {
        auto* cell = UiFactory::Node("cell_" + std::to_string(i), content);
        cell->AddComponent<LayoutElement>()->preferredHeight = 100.0f;
    }
    auto* hidden = UiFactory::Node("hidden", content);
    // The large height makes a mistake obvious: counting this inactive child would add 999 and one
    // more spacing to the total.
    hidden->AddComponent<LayoutElement>()->preferredHeight = 999.0f;
    hidden->SetActive(false);
    tw.Step();
    // 20 + 3*100 + 2*5 + 30
    EXPECT_FLOAT_EQ(crt->rect().height, 360.0f);
    const float top = 1920.0f;
    for (int i = 0; i < 3; ++i) {
        auto* c = RectTransform::Of(content->FindChild("cell_" + std::to_string(i)));
        // The content spans x 340 to 740, so a cell starts at 350 and is 380 wide. Each one sits
        // 105 lower, its height plus spacing: y is 1800, 1695, 1590.
        ExpectRect(c->CanvasRect(), 340 + 10, top - 20 - 100 - i * 105.0f, 380, 100, "cell");
    }
}

TEST_F(UiLayoutTest, HorizontalGroupSharesSpaceByFlexibleWeight) {
    auto* root = UiFactory::Canvas("Root");
    auto* row = UiFactory::Node("row", root, {600, 100});
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    // With forced expansion off, spare width follows the flexible weights. Of 600, the preferred
    // widths take 200 and the remaining 400 goes to b, the child with a weight, making it 500.
    group->childForceExpandWidth = false;
    auto* a = UiFactory::Node("a", row);
    a->AddComponent<LayoutElement>()->preferredWidth = 100.0f;
    auto* b = UiFactory::Node("b", row);
    auto* le = b->AddComponent<LayoutElement>();
    le->preferredWidth = 100.0f;
    le->flexibleWidth = 1.0f;
    Canvas::ForceUpdateCanvases();
    // Row spans x 240..840; a keeps 100, b takes the rest.
    ExpectRect(RectTransform::Of(a)->CanvasRect(), 240, 910, 100, 100, "a");
    ExpectRect(RectTransform::Of(b)->CanvasRect(), 340, 910, 500, 100, "b");
}

TEST_F(UiLayoutTest, GridFixedColumnsAndCentredAlignment) {
    auto* root = UiFactory::Canvas("Root");
    auto* grid = UiFactory::Node("grid", root, {500, 500});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 20};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    g->childAlignment = TextAnchor::UpperCenter;
    for (int i = 0; i < 5; ++i) UiFactory::Node("c" + std::to_string(i), grid);
    Canvas::ForceUpdateCanvases();
    // Axis 1 is vertical. Five cells in three columns need two rows, so 50 * 2 + 20 = 120.
    EXPECT_FLOAT_EQ(g->PreferredSize(1), 50 * 2 + 20);
    // Block 320 wide centred in 500: starts 90 in from the grid's left (290 + 90).
    ExpectRect(RectTransform::Of(grid->FindChild("c0"))->CanvasRect(), 380, 1210 - 50, 100, 50, "c0");
    // Index 4 falls in the second row, second column: one step right is 100 + 10, giving x 490,
    // and one step down is 50 + 20.
    ExpectRect(RectTransform::Of(grid->FindChild("c4"))->CanvasRect(), 490, 1210 - 50 - 70, 100, 50, "c4");
}

TEST(UiText, RichTagsAndPlainText) {
    testing_support::TestWorld tw;
    auto* root = UiFactory::Canvas("Root");
    // The i tag has no closing partner, so it stays in the output as ordinary text while the
    // matched tags are consumed.
    auto* t = UiFactory::TextNode("txt", root, "Win <b>500</b> <color=#FF0000>coins</color><i>!");
    EXPECT_EQ(t->PlainText(), "Win 500 coins<i>!");
    auto runs = t->Runs();
    ASSERT_EQ(runs.size(), 5u);  // "Win ", "500", " ", "coins", "<i>!"
    EXPECT_TRUE(runs[1].bold);
    EXPECT_EQ(runs[1].text, "500");
    EXPECT_EQ(runs[3].color, Color::red());
    EXPECT_EQ(runs[3].text, "coins");
    EXPECT_EQ(runs[4].color, Color::white());
    int changes = 0;
    auto id = t->RegisterDirtyLayoutCallback([&] { ++changes; });
    t->SetText("x");
    t->SetText("x");
    t->UnregisterDirtyLayoutCallback(id);
    t->SetText("y");
    // One change: the repeated "x" does not notify, and "y" comes after the callback is removed.
    EXPECT_EQ(changes, 1);
}
