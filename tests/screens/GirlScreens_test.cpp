// The girl screens headless with scripted taps on the manual clock: the girl list's states,
// choosing the companion in the garage, the unlock popup's ways out, the girl models' outfit
// slots, and the bad counters and catalogues.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ScreensFixture.h"
#include "bike/GirlCustom.h"
#include "content/GirlModels.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Image.h"
#include "screens/BtnGirl.h"
#include "screens/UIGaraManager.h"
#include "screens/UIGirl.h"
#include "screens/UIUnlockGirl.h"
#include "support/AdsHarness.h"

using engine::GameObject;
using testing_support::ScreensTest;

namespace {

// Checks how the girls are listed, chosen, offered and dressed. A stored counter names the next
// girl to offer, the saved items tell which are owned, and the catalogue supplies prices, heights
// and outfit pieces; the list, the garage button and the unlock popup derive what they show from
// these. The tests therefore prepare the save and the preferences first, then open a scene or
// screen and read the result from the interface and the model. Some dress a standing model
// directly, without a garage, and one damages the live catalogue and restores it.
const std::string kList = "UIInstance/uIGirl/panel/cells/";
const std::string kPopup = "UIInstance/uIUnlockGirl/";
std::string Cell(int id) { return kList + "cell_" + std::to_string(id); }

class GirlScreensTest : public ScreensTest {
protected:
    // This lookup and the button's below go through live singletons without checking them, so the
    // garage has to be open first.
    GirlCustom* GarageGirl() { return GaraManager::Instance()->girl.Get(); }
    BtnGirl* GarageButton() { return ui().uiGara->btnGirl.Get(); }
    // An empty slot counts as not shown. The object's own active flag is read, so a hidden parent
    // does not matter here.
    bool Shown(const engine::Ref<engine::SkinnedMeshRenderer>& slot) { return slot && slot->gameObject()->activeSelf(); }
};

TEST_F(GirlScreensTest, TheListShowsEachGirlsProgressAndWhetherSheIsOwnedChosenOrTurnedDown) {
    ASSERT_TRUE(OpenGarage());
    data().SetUserKm(12.5f);
    data().UnlockItem(ItemType::Girl, 2);
    // Set after the unlock, so the companion is girl 0 whatever unlocking does to the choice.
    data().SetCurrentItemUserUse(ItemType::Girl, 0);
    PlayerPreb::SetGirlProcces(4);  // girls 1 to 3 were offered; only girl 2 was taken
    ASSERT_TRUE(Press("UIInstance/uiGara/main/btnGirl"));
    tw.StepSeconds(1.2);
    ASSERT_TRUE(Active("UIInstance/uIGirl"));
    // A girl is turned down when her id is below the counter 4 and she is not owned: 1 and 3, but
    // not the owned 2. Girls 4 and 5 are locked without having been offered. The fill is distance
    // over price, held at 1: 12.5/25 = 0.5, 12.5/100 = 0.125, while 12.5/3 is cut to 1.
    const struct {
        int id;
        bool locked, rejected, framed;
        const char* km;
        float fill;
    } rows[] = {
        {0, false, false, true, "12.50/1KM", 1.0f},  {1, true, true, false, "12.50/3KM", 1.0f},
        {2, false, false, false, "12.50/10KM", 1.0f}, {3, true, true, false, "12.50/25KM", 0.5f},
        {4, true, false, false, "12.50/50KM", 0.25f}, {5, true, false, false, "12.50/100KM", 0.125f},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE("girl " + std::to_string(r.id));
        EXPECT_EQ(Active(Cell(r.id) + "/locked"), r.locked);
        EXPECT_EQ(Active(Cell(r.id) + "/rejected"), r.rejected);
        EXPECT_EQ(Active(Cell(r.id) + "/outline"), r.framed);
        EXPECT_EQ(Text(Cell(r.id) + "/txtKM"), r.km);
        auto* fill = engine::UiDriver::Find(Cell(r.id) + "/fillTrack/fill")->GetComponent<engine::Image>();
        EXPECT_NEAR(fill->fillAmount(), r.fill, 1e-4f);
    }
    EXPECT_EQ(Text(Cell(1) + "/txtName"), "Mia");
    ASSERT_TRUE(Press("UIInstance/uIGirl/panel/btnBack"));
    tw.StepSeconds(0.5);
    EXPECT_FALSE(Active("UIInstance/uIGirl"));
}

TEST_F(GirlScreensTest, PickingAGirlDressesTheGarageGirlButOnlyAnOwnedOneBecomesTheCompanion) {
    ASSERT_TRUE(OpenGarage());
    ASSERT_NE(GarageGirl(), nullptr);
    EXPECT_EQ(GarageGirl()->dressedId(), 0) << "the companion stands in the garage";
    data().UnlockItem(ItemType::Girl, 2);
    // Puts the companion at girl 0, so the 2 read later can come from the tap alone.
    data().SetCurrentItemUserUse(ItemType::Girl, 0);
    ASSERT_TRUE(Press("UIInstance/uiGara/main/btnGirl"));
    tw.StepSeconds(0.5);
    // Girl 4 is not owned. The tap moves the frame and dresses the model, but the saved companion
    // must stay 0.
    ASSERT_TRUE(Press(Cell(4)));
    EXPECT_EQ(GarageGirl()->dressedId(), 4) << "shown";
    EXPECT_EQ(data().GetCurrentItemUserUse(ItemType::Girl), 0) << "but not chosen";
    EXPECT_TRUE(Active(Cell(4) + "/outline"));
    EXPECT_FALSE(Active(Cell(0) + "/outline"));
    ASSERT_TRUE(Press(Cell(2)));
    EXPECT_EQ(GarageGirl()->dressedId(), 2);
    EXPECT_EQ(data().GetCurrentItemUserUse(ItemType::Girl), 2);
    // The avatar list is indexed by girl id, so it has to keep the catalogue's order.
    EXPECT_EQ(GarageButton()->avatar->sprite().name, GarageButton()->avaGirls[2].name);
    // The choice is saved: a new garage dresses her.
    ASSERT_TRUE(OpenGarage());
    EXPECT_EQ(GarageGirl()->dressedId(), 2);
}

TEST_F(GirlScreensTest, AGirlInASetWearsHairAndSetOnlyTheOthersHairTopTrousersShoesAndGlasses) {
    StartData();
    GirlCustom* girl = BuildStandingGirl(nullptr, "girl");
    const auto& girls = GameDataManager::Instance()->girlData.girl;
    // Both girls go onto the same model in turn. The second round therefore also shows that the
    // set left from girl 1 is switched off and the separate pieces come on.
    for (int id : {1, 2}) {
        SCOPED_TRACE(id);
        const Girl& g = girls[static_cast<size_t>(id)];
        girl->Custom(g);
        const bool set = id == 1;
        EXPECT_TRUE(Shown(girl->hair));
        EXPECT_EQ(Shown(girl->set), set);
        // These four slots are the opposite of the set: hidden under it and shown without it. Hair
        // is checked apart because it shows in both cases.
        for (auto* slot : {&girl->shirt, &girl->shoes, &girl->pant, &girl->accessory}) EXPECT_EQ(Shown(*slot), !set);
        EXPECT_EQ(girl->hair->sharedMesh()->name, g.hair.mesh);
        const auto& worn = set ? girl->set : girl->shirt;
        EXPECT_EQ(worn->sharedMesh()->name, set ? g.set.mesh : g.shirt.mesh);
        // A slot can be active with the right mesh and still draw nothing, so the posed mesh must
        // hold vertices.
        EXPECT_GT(worn->posedMesh()->vertices().size(), 0u);
        // Each slot's own material carries the piece's texture.
        auto* tex = worn->renderer()->drawnMaterial()->mainTexture.get();
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(tex->name, set ? g.set.texture : g.shirt.texture);
        // The catalogue height is applied as the figure's vertical scale, not to the separate
        // pieces.
        EXPECT_FLOAT_EQ(girl->figure->transform().localScale().y, g.height);
    }
    // Heights differ, so the six are told apart at a glance.
    EXPECT_NE(girls[1].height, girls[2].height);
}

TEST_F(GirlScreensTest, SkinnedPiecesFollowTheirBonesIntoEitherPose) {
    StartData();
    GirlCustom* standing = BuildStandingGirl(nullptr, "standing");
    standing->Custom(GameDataManager::Instance()->girlData.girl[0]);
    const engine::Mesh* before = standing->shoes->posedMesh();
    ASSERT_NE(before, nullptr);
    // The bounds are copied out as numbers before the foot moves, since the posed mesh may be
    // rewritten in place.
    const float lowest = before->bounds().min().y, top = before->bounds().max().y;
    EXPECT_NEAR(lowest, 0.0f, 0.03f) << "her soles on the ground";
    // Lift a foot: the shoes follow at the next frame, the hair does not.
    GameObject* foot = standing->gameObject()->FindChild("figure/Hips/UpperLeg_L/LowerLeg_L/Foot_L");
    ASSERT_NE(foot, nullptr);
    const auto hairBefore = standing->hair->posedMesh()->bounds().center;
    foot->transform().SetPosition(foot->transform().position() + engine::Vector3(0, 0.3f, 0));
    tw.StepFrames(1);
    // One foot is lifted, so the highest point is compared; the lowest could stay with the other
    // shoe. The lift is 0.3, and a rise above 0.1 is enough to show that the mesh followed.
    EXPECT_GT(standing->shoes->posedMesh()->bounds().max().y, top + 0.1f);
    // Exact equality is intended: no bone that moves the hair has changed.
    EXPECT_EQ(standing->hair->posedMesh()->bounds().center, hairBefore);
}

TEST_F(GirlScreensTest, TheUnlockPopupOffersTheNextGirlOnceFreeForTheFirstAVideoForTheOthers) {
    StartData();
    PlayerPreb::SetFirstTimeOpenGame(1);
    // Offering a girl moves the counter on at once, whether or not she is taken: 1 becomes 2, and
    // 2 becomes 3. At the last girl it stays 5, so she is offered again. Girl 1 alone is free.
    const struct {
        int next;
        bool free;
        int after;
    } cases[] = {{1, true, 2}, {2, false, 3}, {5, false, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        PlayerPreb::SetGirlProcces(c.next);
        ASSERT_TRUE(tw.LoadScene("UnlockGirl"));
        tw.StepSeconds(0.5);
        UIUnlockGirl* popup = ui().uIUnlockGirl.Get();
        ASSERT_TRUE(Active(kPopup + "intro"));
        ASSERT_NE(popup->girl, nullptr);
        EXPECT_EQ(popup->girl->id, c.next);
        // The shown level counts from 1 while ids count from 0, so girl 1 reads 2.
        EXPECT_EQ(Text(kPopup + "intro/txtLevelIntro"), std::to_string(c.next + 1));
        EXPECT_EQ(PlayerPreb::GirlProcces(), c.after);
        EXPECT_EQ(UnlockGirlManager::Instance()->girl->dressedId(), c.next);
        EXPECT_EQ(UnlockGirlManager::Instance()->motorTest.Get(), nullptr) << "no trial bike after the first run";
        tw.StepSeconds(4.0);
        EXPECT_FALSE(Active(kPopup + "intro"));
        EXPECT_TRUE(Active(kPopup + "getGirl"));
        // The free claim and the video button exclude each other, so the two checks use the same
        // flag in opposite senses.
        EXPECT_EQ(Active(kPopup + "getGirl/btnClaim"), c.free);
        EXPECT_EQ(Active(kPopup + "getGirl/btnAds"), !c.free);
        EXPECT_FALSE(Active(kPopup + "btnX")) << "the way out comes later";
        // 0.5 + 4 + 3 = 7.5 seconds since loading. The way out was still hidden at 4.5, so its
        // delay is bounded from both sides.
        tw.StepSeconds(3.0);
        EXPECT_TRUE(Active(kPopup + "btnX"));
        // Turned down: she stays locked, and the next offer is the next girl.
        ASSERT_TRUE(Press(kPopup + "btnX"));
        // Turning her down must leave no record at all, not a record marked as locked.
        EXPECT_EQ(data().GetUserItemData(ItemType::Girl, c.next), nullptr);
        ASSERT_TRUE(tw.StepUntil([&] { return tw.world().activeSceneName() == "BigCity"; }, 60 * 10));
        tw.StepSeconds(1.0);  // the popup's fade out ends in the city
    }
}

TEST_F(GirlScreensTest, OnTheFirstRunTheUnlockSceneShowsTheTrialBikeAndItsIntroNeverThePopup) {
    StartData();
    PlayerPreb::SetFirstTimeOpenGame(0);
    ASSERT_TRUE(tw.LoadScene("UnlockGirl"));
    tw.StepSeconds(0.5);
    EXPECT_TRUE(Active("UIInstance/uITryMotor"));
    EXPECT_FALSE(Active("UIInstance/uIUnlockGirl"));
    ASSERT_NE(UnlockGirlManager::Instance()->motorTest.Get(), nullptr);
    EXPECT_TRUE(UnlockGirlManager::Instance()->motorTest->activeSelf());
    // Opening the popup would have moved this to 2, so 1 proves that it never ran behind the trial
    // bike.
    EXPECT_EQ(PlayerPreb::GirlProcces(), 1) << "no girl was offered";
}

TEST_F(GirlScreensTest, BadCountersAndCataloguesAreLoggedAndReadSafely) {
    ASSERT_TRUE(OpenGarage());
    // A reference to the live catalogue, so the edits below are what the game reads. The copy
    // after it is what undoes them.
    auto& girls = GameDataManager::Instance()->girlData.girl;
    const auto saved = girls;
    // A counter outside 1..5 is pulled to the nearest end: 9 acts as 5 with its 100 km, and -3 as
    // 1 with its 3 km. A price of 0, or a girl beyond the list, gives a next distance of 0,
    // meaning there is nobody to meet. A null text means that no particular warning is expected.
    const struct {
        const char* name;
        int stored;  // "GirlProcess" as found in the preferences
        std::function<void()> catalogue;
        int level;
        float nextDis;
        const char* logged;
    } cases[] = {
        {"a stored 9", 9, [] {}, 5, 100.0f, "GirlProcess 9 is outside 1..5"},
        {"a negative counter", -3, [] {}, 1, 3.0f, "GirlProcess -3 is outside 1..5"},
        {"a price of 0", 2, [&] { girls[2].unlockPrice[0].unlockPrice = 0; }, 2, 0.0f, nullptr},
        {"a catalogue of two girls", 4, [&] { girls.resize(2); }, 4, 0.0f, "no girl 4 in the catalogue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restore first, then damage: the price case writes to girl 2, who has to exist whatever
        // the previous case did to the list.
        girls = saved;
        c.catalogue();
        // Written under the raw key, so a bad value gets into the store as if it had been found
        // there.
        engine::Prefs().SetInt("GirlProcess", c.stored);
        tw.log().Clear();
        BtnGirl* button = GarageButton();
        // Cleared so that an earlier case, which may have raised the flag by passing its distance,
        // does not decide this one.
        button->isCheckGirl = false;
        button->Init();
        EXPECT_EQ(Text("UIInstance/uiGara/main/btnGirl/txtLevel"), std::to_string(c.level));
        EXPECT_EQ(button->nextDis, c.nextDis);
        const float fill = button->fill->fillAmount();
        // Both comparisons fail for a value that is not a number, so a division by the price of 0
        // would be caught here as well.
        EXPECT_TRUE(fill >= 0.0f && fill <= 1.0f) << fill;
        // 1000 km is past every distance in these cases, so what keeps the flag down below is the
        // missing target, not a short ride.
        button->FillProgess(1000.0f);
        if (c.nextDis <= 0.0f) {
            EXPECT_FALSE(button->isCheckGirl) << "a girl who cannot be met is never asked for";
        }
        if (c.logged) {
            EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Warning, c.logged));
        }
        // The list still opens, with every cell it can fill.
        ui().uIGirl->Init();
        tw.StepSeconds(1.2);
        // The size is read after the damage, so the cut catalogue is checked for two cells and the
        // others for the full list.
        for (int id = 0; id < static_cast<int>(girls.size()); ++id) {
            auto* f = engine::UiDriver::Find(Cell(id) + "/fillTrack/fill")->GetComponent<engine::Image>();
            EXPECT_TRUE(f->fillAmount() >= 0.0f && f->fillAmount() <= 1.0f);
        }
        ui().uIGirl->Click_Back();
        tw.StepSeconds(0.5);
    }
    // The loop restores at the start of a round, so the last case's two-girl list is still in
    // place until here.
    girls = saved;
    // A companion beyond the list keeps the garage girl as she was, with a log line.
    data().SetCurrentItemUserUse(ItemType::Girl, 17);
    tw.log().Clear();
    GarageButton()->Init();
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Warning, "no avatar for girl 17"));
}

class GirlScreensAdsTest : public GirlScreensTest {
protected:
    // Prepares a loaded video and a returning player but opens no scene, because a test has to set
    // the counter before the unlock scene reads it.
    void SetUp() override {
        ads_ = std::make_unique<testing_support::AdsHarness>(tw);
        ASSERT_TRUE(ads_->Start());
        ads_->Load(Vantorix::Base::Ads::AdsType::Rewarded);
        ASSERT_TRUE(ads_->StepUntilStatus(Vantorix::Base::Ads::AdsType::Rewarded,
                                          Vantorix::Base::Ads::AdsEvents::LoadAvailable));
        StartData();
        PlayerPreb::SetFirstTimeOpenGame(1);
    }
    // Belongs to the derived fixture, so it goes away before the inherited world it refers to.
    std::unique_ptr<testing_support::AdsHarness> ads_;
};

TEST_F(GirlScreensAdsTest, AVideoClaimUnlocksHerOnceCountsTheVideoAndLeavesForTheCity) {
    PlayerPreb::SetGirlProcces(3);
    ASSERT_TRUE(tw.LoadScene("UnlockGirl"));
    // 4.5 seconds brings the popup past its intro to the card with the video button.
    tw.StepSeconds(4.5);
    ASSERT_TRUE(Active(kPopup + "getGirl/btnAds"));
    ASSERT_TRUE(Press(kPopup + "getGirl/btnAds"));
    // The result is ignored because the button may already refuse. The counts of exactly 1 below
    // show that a second press neither asks for nor pays a second video.
    Press(kPopup + "getGirl/btnAds");  // pressed again while the video plays
    // Waits for the record itself, for up to 900 steps, so the test does not depend on the video's
    // exact length.
    ASSERT_TRUE(tw.StepUntil([&] { return data().GetUserItemData(ItemType::Girl, 3) != nullptr; }, 60 * 15));
    // Unlike a plain purchase from a list, claiming her also makes her the companion straight
    // away.
    EXPECT_EQ(data().GetCurrentItemUserUse(ItemType::Girl), 3);
    EXPECT_FLOAT_EQ(PlayerPreb::GetDailyGoal(static_cast<int>(GoalType::WatchAds)), 1.0f);
    EXPECT_FLOAT_EQ(PlayerPreb::GetDailyAchievement(static_cast<int>(AchievementType::WatchAds)), 1.0f);
    ASSERT_TRUE(tw.StepUntil([&] { return tw.world().activeSceneName() == "BigCity"; }, 60 * 10));
    // The event's name ends in the girl's id, so it also shows that girl 3 was reported although
    // the counter has moved on.
    const auto* event = ads_->LastEvent("x_unlock_girl_level_3");
    ASSERT_NE(event, nullptr);
}

}  // namespace
