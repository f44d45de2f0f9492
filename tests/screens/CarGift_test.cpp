// The pick-your-part gift in the garage: the equipped bike's car takes the stand, six kinds of
// part are offered in turn, each pick is previewed on the car and kept, then the ride begins.
#include <gtest/gtest.h>

#include "bike/CarCustomManager.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "screens/GarageLooks.h"
#include "screens/Panels.h"
#include "screens/UICustomCarGift.h"
#include "screens/UILoading.h"
#include "ScreensFixture.h"

using namespace engine;

namespace {

// Root of the paths used below; the helpers append the child names.
const char* kGift = "UIInstance/uICustomCarGift";

// Opens the garage and shows the gift before each test, so a test body starts at the first step
// with no pick made. The helpers turn ids into the UI paths that presses and checks use.
class CarGiftTest : public testing_support::ScreensTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenGarage());
        gift = Find<UICustomCarGift>(kGift);
        ASSERT_NE(gift, nullptr);
        Panels::Show(gift);
        // Showing the panel takes some time, so the world runs on before it is asked whether it is
        // shown.
        tw.StepSeconds(0.5);
        ASSERT_TRUE(Panels::IsShown(gift));
    }
    // Gives null when the path or the component is absent, so callers check the result before
    // using it.
    template <class T> T* Find(const std::string& path) {
        GameObject* go = UiDriver::Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    std::string Cell(int id) { return std::string(kGift) + "/panel/content/cell_" + std::to_string(id); }
    // Reads the offered ids back from the cell names: the prefix "cell_" is five characters, so
    // "cell_12" gives 12. Dead children are skipped, which keeps cells from a finished step out of
    // the list.
    std::vector<int> CellIds() {
        std::vector<int> ids;
        for (GameObject* c : gift->content->children())
            if (c->IsAlive()) ids.push_back(std::stoi(c->name().substr(5)));
        return ids;
    }
    std::string Heading() { return Text(std::string(kGift) + "/panel/mess/txtMess"); }
    bool Pick(int id) { return Press(Cell(id)); }
    bool Apply() { return Press(std::string(kGift) + "/panel/btnApply"); }
    // Takes at most three ids. A shorter list gives fewer, which the size check in the step loop
    // then reports.
    template <class T> std::vector<int> FirstIds(const std::vector<T>& list) {
        std::vector<int> ids;
        for (size_t i = 0; i < list.size() && i < 3; ++i) ids.push_back(list[i].id);
        return ids;
    }

    UICustomCarGift* gift = nullptr;
};

TEST_F(CarGiftTest, SixKindsInTurnEachPickPreviewedOnTheCarAndKeptThenTheRide) {
    // The equipped bike's car stands in the garage in place of the bike.
    GameObject* car = gift->Car();
    ASSERT_NE(car, nullptr);
    CarCustomManager* looks = car->GetComponent<CarCustomManager>();
    // This component is what tells the car from the bike, since the panel's Car() can return
    // either.
    ASSERT_NE(looks, nullptr) << "the gift shows the bike, not a car";
    GameObject* bike = GaraManager::Instance()->car.Get();
    ASSERT_NE(bike, nullptr);
    EXPECT_FALSE(bike->activeSelf());
    // It stays on the stand (the garage floor is no road for it to drive on).
    const Vector3 spot = GaraManager::Instance()->carSpot->transform().position();
    tw.StepSeconds(1.0);
    // After a second the car may have settled in height but must not have rolled, so x and z are
    // held tight while y gets a range of one unit above the spot.
    EXPECT_NEAR(car->transform().position().x, spot.x, 0.01f);
    EXPECT_NEAR(car->transform().position().z, spot.z, 0.01f);
    EXPECT_GT(car->transform().position().y, spot.y);
    EXPECT_LT(car->transform().position().y, spot.y + 1.0f);

    const GaraCustomData& parts = GameDataManager::Instance()->garaCustomData;
    // Rims depend on the motor type of the bike, unlike the other part lists, and a type without
    // rims gives null.
    const auto* rims = GameDataManager::Instance()->GetRimItemArray(GarageLooks::MotorTypeOf(bike));
    ASSERT_NE(rims, nullptr);
    struct Step {
        ItemType type;
        const char* heading;
        std::vector<int> ids;
    };
    // The order is part of the test: each Apply moves the panel on, and the next row must match
    // what it then offers.
    const Step steps[] = {
        {ItemType::Tire, "PICK YOUR TIRE", FirstIds(parts.tire)},
        {ItemType::DishBrake, "PICK YOUR DISH BRAKE", FirstIds(parts.dishBrake.list)},
        {ItemType::Rim, "PICK YOUR RIM", FirstIds(*rims)},
        {ItemType::Color, "PICK YOUR COLOR", FirstIds(parts.color)},
        {ItemType::Skin, "PICK YOUR SKIN", FirstIds(parts.skin)},
        {ItemType::Smoke, "PICK YOUR SMOKE", FirstIds(parts.smoke)},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.heading);
        ASSERT_EQ(s.ids.size(), 3u);
        EXPECT_EQ(gift->currentType(), s.type);
        EXPECT_EQ(Heading(), s.heading);
        EXPECT_EQ(CellIds(), s.ids);
        // The apply button is hidden at the start of each step, which also proves that the
        // previous pick was cleared.
        EXPECT_FALSE(Active(std::string(kGift) + "/panel/btnApply"));
        // Takes the last of the three, so a panel that just kept the first cell would fail.
        const int pick = s.ids.back();
        ASSERT_TRUE(Pick(pick));
        EXPECT_TRUE(Active(std::string(kGift) + "/panel/btnApply"));
        // Colour is the kind whose preview is checked on the model itself, by comparing the body
        // material with the table entry.
        if (s.type == ItemType::Color) {
            const ColorItemData* colour = nullptr;
            for (const auto& c : parts.color)
                if (c.id == pick) colour = &c;
            ASSERT_NE(colour, nullptr);
            EXPECT_EQ(looks->bodyMesh->sharedMaterial->color, colour->color);
        }
        ASSERT_TRUE(Apply());
        // Applying both unlocks the part and equips it, so the two are checked separately.
        EXPECT_TRUE(data().IsItemUnlocked(s.type, pick));
        EXPECT_EQ(data().GetCurrentItemUserUse(s.type), pick);
    }
    EXPECT_EQ(gift->number, 6);
    EXPECT_FALSE(Active(std::string(kGift) + "/panel/btnApply"));
    EXPECT_FALSE(Active(std::string(kGift) + "/panel/mess"));
    ASSERT_TRUE(Active(std::string(kGift) + "/panel/btnPlay"));
    ASSERT_TRUE(Press(std::string(kGift) + "/panel/btnPlay"));
    // Loading the ride takes a number of frames, so the test steps until the scene changes, with
    // 600 as the limit.
    EXPECT_TRUE(tw.StepUntil([] { return World::Get().activeSceneName() == "BigCity"; }, 600));
}

TEST_F(CarGiftTest, AnApplyWithoutAPickOrTwiceForOnePickCountsNothing) {
    // Calls the handler directly, because the apply button is hidden until a pick is made.
    gift->Click_Apply();
    EXPECT_EQ(gift->number, 0);
    const int tire = GameDataManager::Instance()->garaCustomData.tire.at(1).id;
    ASSERT_TRUE(Pick(tire));
    gift->Click_Apply();
    // The first call used up the pick and moved on to the dish brake, so this one finds nothing to
    // apply and the number stays 1.
    gift->Click_Apply();
    EXPECT_EQ(gift->number, 1);
    EXPECT_EQ(gift->currentType(), ItemType::DishBrake);
    // A pick of another kind (raised by another screen) is no pick for this step.
    const auto& skin = GameDataManager::Instance()->garaCustomData.skin.at(1);
    ui().onItemChanged.Invoke(&skin);
    EXPECT_EQ(gift->currentItemData, nullptr);
}

TEST_F(CarGiftTest, ClosingTheGiftPutsTheBikeBackOnTheStand) {
    GameObject* car = gift->Car();
    ASSERT_NE(car->GetComponent<CarCustomManager>(), nullptr);
    // Holds a checked reference, because the raw pointer cannot tell whether the car was
    // destroyed.
    Ref<GameObject> carRef(car);
    Panels::Hide(gift);
    tw.StepSeconds(0.5);
    EXPECT_FALSE(carRef.IsAlive());
    EXPECT_TRUE(GaraManager::Instance()->car->activeSelf());
    // With its own car gone, the panel reports the garage bike instead.
    EXPECT_EQ(gift->Car(), GaraManager::Instance()->car.Get());
}

}  // namespace
