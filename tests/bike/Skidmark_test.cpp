#include "BikeFixture.h"
#include "platform/render/Mesh.h"

using TorquixBP_Pro::SkidmarkController;
using engine::Vector3;

class SkidmarkTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* g = engine::GameObject::Create("Marks");
        g->transform().SetPosition({3, 4, 5});
        marks = g->AddComponent<SkidmarkController>();
        tw.Step();
    }
    testing_support::TestWorld tw;
    SkidmarkController* marks = nullptr;
    const Vector3 up{0, 1, 0};
};

TEST_F(SkidmarkTest, SitsAtTheOriginAndMapsOpacityToAlpha) {
    EXPECT_EQ(marks->transform().position(), Vector3(0.0f));
    struct Case {
        float opacity;
        int index;  // -1: nothing laid
        int alpha;
    };
    for (Case c : {Case{0.0f, -1, 0}, Case{-0.2f, -1, 0}, Case{1.7f, 0, 255}, Case{0.5f, 1, 127}}) {
        const int got = marks->AddSkidMark(Vector3(static_cast<float>(c.index) * 10.0f, 0, 0), up, c.opacity, -1);
        EXPECT_EQ(got, c.index) << c.opacity;
        if (got >= 0) {
            EXPECT_EQ(marks->skidmarks()[static_cast<size_t>(got)].Colour.a, c.alpha) << c.opacity;
        }
    }
}

TEST_F(SkidmarkTest, SpacingGapsAndTheFirstQuadOfAStrip) {
    const int a = marks->AddSkidMark(Vector3(0, 0, 0), up, 1.0f, -1);
    EXPECT_EQ(marks->AddSkidMark(Vector3(0, 0, 0.2f), up, 1.0f, a), a);  // closer than 0.25: same section
    const int b = marks->AddSkidMark(Vector3(0, 0, 0.5f), up, 1.0f, a);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(marks->skidmarks()[static_cast<size_t>(b)].LastIndex, a);
    // The strip start takes the new section's edges: its quad has no area.
    const auto& first = marks->skidmarks()[static_cast<size_t>(a)];
    const auto& second = marks->skidmarks()[static_cast<size_t>(b)];
    EXPECT_EQ(first.Posl, second.Posl);
    EXPECT_NEAR(glm::distance(second.Posl, second.Posr), marks->SkidmarkWidth, 1e-5f);
    EXPECT_NEAR(second.Pos.y, SkidmarkController::contact_Offset, 1e-6f);
    // The quad of section b joins a to b.
    const auto& v = marks->vertices();
    EXPECT_EQ(v[static_cast<size_t>(b) * 4], first.Posl);
    EXPECT_EQ(v[static_cast<size_t>(b) * 4 + 3], second.Posr);
    EXPECT_EQ(marks->triangles()[static_cast<size_t>(b) * 6 + 1], b * 4 + 2);
    // A jump beyond sqrt(0.625) starts a new strip.
    const int c = marks->AddSkidMark(Vector3(0, 0, 1.4f), up, 1.0f, b);
    EXPECT_EQ(marks->skidmarks()[static_cast<size_t>(c)].LastIndex, -1);
}

TEST_F(SkidmarkTest, RingWrapsAndUploadsOncePerFrame) {
    int last = -1;
    for (int i = 0; i < SkidmarkController::MaxSkidMarks; ++i)
        last = marks->AddSkidMark(Vector3(0, 0, static_cast<float>(i) * 0.5f), up, 1.0f, last);
    EXPECT_EQ(marks->markIndex(), 0);
    // Slot 0, the one the next mark overwrites: the strip's first section, so no quad yet.
    const Vector3 oldQuad = marks->vertices()[2];
    const int next = marks->AddSkidMark(Vector3(0, 0, SkidmarkController::MaxSkidMarks * 0.5f), up, 1.0f, last);
    EXPECT_EQ(next, 0);
    EXPECT_EQ(marks->skidmarks()[0].LastIndex, SkidmarkController::MaxSkidMarks - 1);
    EXPECT_NE(marks->vertices()[2], oldQuad);
    // The quad now joins the newest section to the one before it.
    EXPECT_EQ(marks->vertices()[0], marks->skidmarks()[SkidmarkController::MaxSkidMarks - 1].Posl);
    EXPECT_EQ(marks->vertices()[2], marks->skidmarks()[0].Posl);
    tw.Step();
    EXPECT_EQ(marks->uploads(), 1);
    ASSERT_NE(marks->marksMesh(), nullptr);
    EXPECT_EQ(marks->marksMesh()->vertices().size(), 8192u);
    EXPECT_EQ(marks->marksMesh()->bounds().extents, Vector3(5000.0f));
    tw.Step();
    EXPECT_EQ(marks->uploads(), 1);  // nothing new, nothing sent
}
