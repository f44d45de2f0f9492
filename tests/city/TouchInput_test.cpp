/*
 * Presses a touch area at given game times and counts how often its CanvasGroup's alpha changes,
 * to check that a quick second press toggles it together with the minimap.
 */
#include <gtest/gtest.h>

#include "city/TouchInput.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiFactory.h"
#include "support/TestWorld.h"

using namespace engine;

// Presses at the given game times; answers how often the area was toggled.
static int Toggles(std::initializer_list<double> times) {
    testing_support::TestWorld tw;
    GameObject* canvas = UiFactory::Canvas("Canvas");
    GameObject* map = UiFactory::Node("miniMap", canvas);
    GameObject* area = UiFactory::Node("touch", canvas);
    auto* group = area->AddComponent<CanvasGroup>();
    auto* touch = area->AddComponent<TouchInput>();
    touch->minimap = map;
    tw.Step();
    int toggles = 0;
    float alpha = group->alpha;
    double now = 0.0;
    PointerEventData e;
    for (double t : times) {
        // Steps by the difference to the last press, so the times must be in rising order.
        tw.StepSeconds(t - now, 0.01);
        now = t;
        touch->OnPointerDown(e);
        if (group->alpha != alpha) {
            ++toggles;
            alpha = group->alpha;
            EXPECT_EQ(map->activeSelf(), alpha == 1.0f);
        }
    }
    return toggles;
}

TEST(TouchInputTest, ASecondPressWithinAQuarterSecondTogglesTheAreaAndTheMinimap) {
    EXPECT_EQ(Toggles({0.0, 0.2}), 1);
    EXPECT_EQ(Toggles({0.0, 0.3}), 0);
    // Every further press inside the renewed window toggles again.
    EXPECT_EQ(Toggles({0.0, 0.2, 0.4}), 2);
    // The press at 0.6 comes 0.4 s after the last one, too late to toggle, but it opens a new
    // window for 0.7. The toggles are at 0.2 and 0.7.
    EXPECT_EQ(Toggles({0.0, 0.2, 0.6, 0.7}), 2);
}
