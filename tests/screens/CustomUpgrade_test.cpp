// Customisation on the stand bike, and the detail board's upgrade rows.
#include <gtest/gtest.h>

#include "base/UIToatsController.h"
#include "bike/SoundControl.h"
#include "content/SplashScene.h"
#include "content/ui/GameUiHooks.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "platform/core/GameObject.h"
#include "screens/GaraCameraSwitcher.h"
#include "screens/GarageLooks.h"
#include "screens/UIDetailBoard.h"
#include "screens/UIGaraCustom.h"
#include "screens/UIGaraManager.h"
#include "ScreensFixture.h"

using engine::GameObject;
using testing_support::ScreensTest;

namespace {

// Both prefixes end in a slash so that a child path can be appended directly.
const std::string kCustom = "UIInstance/uiGaraCustom/";
const std::string kBoard = "UIInstance/uiGara/main/uiDetailBoard/";

// Reaches the customise screen by the same presses a player makes, so the garage's own wiring is
// exercised on the way.
class CustomTest : public ScreensTest {
protected:
    // The garage on an owned bike 0, then its customise button.
    void OpenCustom() {
        ASSERT_TRUE(OpenGarage());
        data().UnlockItem(ItemType::Car, 0);
        ASSERT_TRUE(Press("UIInstance/uiGara/main/list/content/cell_0"));
        tw.StepSeconds(0.5);
        ASSERT_TRUE(Press("UIInstance/uiGara/main/actions/btnCustom"));
        tw.StepSeconds(0.5);
        ASSERT_EQ(TopmostScreen(), "uiGaraCustom");
    }
    // Looked up again on each call instead of being kept, so a test sees whichever bike the
    // manager holds at that moment. The result can be null.
    GameObject* Stand() { return GaraManager::Instance()->car.Get(); }
};

TEST_F(CustomTest, OpeningListsTheSkinsWithTheEquippedOneMarked) {
    OpenCustom();
    EXPECT_TRUE(Active(kCustom + "parts/defaultChild/cell_0"));
    // The two names differ by one letter: btnDoned is up when the shown item is already the
    // equipped one, and btnDone is then hidden.
    EXPECT_TRUE(Active(kCustom + "actions/btnDoned"));
    EXPECT_FALSE(Active(kCustom + "actions/btnDone"));
    EXPECT_TRUE(Active(kCustom + "parts/defaultChild/cell_0/select"));
    auto* tab = engine::UiDriver::Find(kCustom + "parts/tabSkin")->GetComponent<btnCustomOption>();
    EXPECT_EQ(tab->bg->color, tab->colourOn);
    EXPECT_EQ(GaraManager::Instance()->garaCameraSwitcher->currentState(), "Skin");
    // The rider is hidden while customising; the smoke test checks that going back shows it again.
    EXPECT_FALSE(GaraManager::Instance()->character->activeSelf());
}

TEST_F(CustomTest, BuyingAColourWithCoinsEquipsItOnTheBikeAndCountsTheGoal) {
    OpenCustom();
    // The argument is added to the balance, not stored as the balance: the player starts with
    // 2000, so 3000 more makes 5000. A negative argument takes coins away.
    data().SetUserCoin(3000);  // 5000
    ASSERT_TRUE(Press(kCustom + "parts/tabColor"));
    // Colours have no camera view of their own; the tab stays on the one used for skins.
    EXPECT_EQ(GaraManager::Instance()->garaCameraSwitcher->currentState(), "Skin");
    ASSERT_TRUE(Press(kCustom + "parts/content/cell_3"));
    // The price is read from the game data, so the expected balance follows the table; the test
    // needs it to be at most 5000.
    const auto& colour = GameDataManager::Instance()->garaCustomData.color[3];
    // Pressing a cell only selects and previews it; ownership changes with the coin button below.
    ASSERT_FALSE(data().IsItemUnlocked(ItemType::Color, 3));
    // The preview is on the stand before any purchase.
    ASSERT_NE(Stand(), nullptr);
    EXPECT_EQ(Stand()->GetComponent<AppliedLooks>()->Get(ItemType::Color), 3);
    EXPECT_TRUE(Active(kCustom + "actions/btnCoin"));
    ASSERT_TRUE(Press(kCustom + "actions/btnCoin"));
    EXPECT_TRUE(data().IsItemUnlocked(ItemType::Color, 3));
    EXPECT_EQ(data().GetCurrentItemUserUse(ItemType::Color), 3);
    EXPECT_EQ(data().GetUserCoin(), 5000 - colour.unlockPrice.front().unlockPrice);
    EXPECT_FLOAT_EQ(PlayerPreb::GetDailyGoal(static_cast<int>(GoalType::CustomizeCar)), 1.0f);
    EXPECT_TRUE(Active(kCustom + "actions/btnDoned"));
    // The purchase also equips, so the selection mark has to move to the new cell.
    EXPECT_TRUE(Active(kCustom + "parts/content/cell_3/select"));
}

TEST_F(CustomTest, ALockedTyreIsPreviewedAndShortMoneyChangesNothing) {
    OpenCustom();
    data().SetUserCoin(-2000);  // 0
    ASSERT_TRUE(Press(kCustom + "parts/tabTire"));
    EXPECT_EQ(GaraManager::Instance()->garaCameraSwitcher->currentState(), "Wheel");
    ASSERT_TRUE(Press(kCustom + "parts/content/cell_2"));
    EXPECT_EQ(Stand()->GetComponent<AppliedLooks>()->Get(ItemType::Tire), 2);
    // The button accepts the press even with no coins; it is the purchase behind it that must fail
    // and leave both ownership and the equipped tyre alone.
    ASSERT_TRUE(Press(kCustom + "actions/btnCoin"));
    EXPECT_FALSE(data().IsItemUnlocked(ItemType::Tire, 2));
    EXPECT_NE(data().GetCurrentItemUserUse(ItemType::Tire), 2);
}

TEST_F(CustomTest, TheSmokeTabPutsTheSecondSmokeInTheDefaultSlotAndRunsThePreview) {
    OpenCustom();
    ASSERT_TRUE(Press(kCustom + "parts/tabSmoke"));
    EXPECT_TRUE(Active(kCustom + "parts/defaultChild/cell_1"));
    EXPECT_EQ(GaraManager::Instance()->garaCameraSwitcher->currentState(), "Smoke");
    // The smoke runs only as a preview for its own tab, so moving to the rim tab must turn it off.
    EXPECT_TRUE(Stand()->GetComponent<AppliedLooks>()->smoke);
    ASSERT_TRUE(Press(kCustom + "parts/tabRim"));
    EXPECT_FALSE(Stand()->GetComponent<AppliedLooks>()->smoke);
    // Back to the garage: camera on the bike, the rider back.
    ASSERT_TRUE(Press(kCustom + "btnBack"));
    tw.StepSeconds(0.5);
    EXPECT_EQ(TopmostScreen(), "uiGara");
    EXPECT_TRUE(GaraManager::Instance()->character->activeSelf());
}

// Needs no scene, since the figures come only from the type, the base data and the level. Speed
// gains 5 percent of its base per level: 200 at level 2 is 200 + 2 * 10 = 220, on a bar that is
// full at 300. The bonus includes the next level, so it is 3 * 10 = 30.
TEST(UpgradeRows, ValuesBarsAndBonusFollowTheTable) {
    CarItemData b;
    b.speed = 200;
    b.accel = 10;
    b.handling = 40;
    b.nitro = 3;
    // The other rows use different scales. An accel of 10 at level 1 shows 55 on a bar of 100,
    // with 5 more per level; nitro gains 1 per level on a bar of 8, so 3 / 8 = 0.375 and then 4 /
    // 8 = 0.5. The type None gives zeros whatever the level.
    const struct { UpgradeType t; int level; float value, bar, next, bonus; } rows[] = {
        {UpgradeType::Speed, 2, 220.0f, 220.0f / 300.0f, 230.0f / 300.0f, 30.0f},
        {UpgradeType::Accel, 1, 55.0f, 0.55f, 0.60f, 10.0f},
        {UpgradeType::Handling, 0, 40.0f, 0.40f, 0.45f, 5.0f},
        {UpgradeType::Nitro, 0, 3.0f, 0.375f, 0.5f, 1.0f},
        {UpgradeType::None, 3, 0.0f, 0.0f, 0.0f, 0.0f}};
    for (const auto& r : rows) {
        SCOPED_TRACE(game_types::Name(r.t));
        const auto v = ChildUpgrade::Compute(r.t, b, r.level);
        EXPECT_NEAR(v.value, r.value, 1e-4);
        EXPECT_NEAR(v.bar, r.bar, 1e-4);
        EXPECT_NEAR(v.nextBar, r.next, 1e-4);
        EXPECT_NEAR(v.bonus, r.bonus, 1e-4);
    }
    // The price rises by 500 per level, and the argument is the level before the purchase, so
    // PriceAt(4) pays for the step to level 5, the last one.
    EXPECT_EQ(ChildUpgrade::PriceAt(0), 2000);
    EXPECT_EQ(ChildUpgrade::PriceAt(4), 4000);
}

// Adds nothing to the fixture; it gives the upgrade tests a suite name of their own.
class UpgradeTest : public CustomTest {};

TEST_F(UpgradeTest, ACoinUpgradeRaisesOneLevelPerPressAndStopsAtTheTop) {
    ASSERT_TRUE(OpenGarage());
    data().UnlockItem(ItemType::Car, 0);  // speed 150
    // All five upgrades cost 15000 together, so 32000 leaves plenty over and the stop at level 5
    // cannot be due to missing coins.
    data().SetUserCoin(30000);            // 32000
    ASSERT_TRUE(Press("UIInstance/uiGara/main/list/content/cell_0"));
    tw.StepSeconds(1.0);
    const std::string row = kBoard + "upgradeSpeed/";
    EXPECT_EQ(Text(row + "txtStage"), "00");
    EXPECT_EQ(Text(row + "btnUpgrade/txtPrice"), "2000");
    ASSERT_TRUE(Press(row + "btnUpgrade"));
    // The shown number counts up to its new value, so time has to pass before the text is read.
    tw.StepSeconds(1.0);
    EXPECT_EQ(data().GetCarUpgrade(UpgradeType::Speed, 0), 1);
    EXPECT_EQ(data().GetUserCoin(), 30000);
    EXPECT_EQ(Text(row + "txtStage"), "01");
    EXPECT_EQ(Text(row + "txtNumber"), "158");  // 150 + 7.5, counted to a whole number
    // The gain over the base that the next level would bring: 2 * 7.5 = 15, not the 7.5 already
    // bought.
    EXPECT_EQ(Text(row + "txtUpgradeNumber"), "+15.0");
    // Four levels remain but six presses are sent. The last two find the button hidden, which is
    // why the result of Press is not asserted.
    for (int i = 0; i < 6; ++i) {
        engine::UiDriver::Press(row + "btnUpgrade");
        tw.StepFrames(2);
    }
    EXPECT_EQ(data().GetCarUpgrade(UpgradeType::Speed, 0), 5);
    EXPECT_EQ(data().GetUserCoin(), 32000 - (2000 + 2500 + 3000 + 3500 + 4000));
    EXPECT_TRUE(Active(row + "max"));
    EXPECT_FALSE(Active(row + "btnUpgrade"));
    EXPECT_FALSE(Active(row + "track/fillPlus"));
    // Called directly past the top, the row does nothing.
    engine::UiDriver::Find(row.substr(0, row.size() - 1))->GetComponent<ChildUpgrade>()->ClickUpgrade();
    EXPECT_EQ(data().GetCarUpgrade(UpgradeType::Speed, 0), 5);
    // The goal counts levels raised, not presses: one from the first press and four from the loop.
    EXPECT_FLOAT_EQ(PlayerPreb::GetDailyGoal(static_cast<int>(GoalType::UpgradeCar)), 5.0f);
}

TEST_F(UpgradeTest, ShortCoinsShowFreeWithTheVideoIconAndALockedBikeNoButton) {
    ASSERT_TRUE(OpenGarage());
    data().UnlockItem(ItemType::Car, 0);
    ASSERT_TRUE(Press("UIInstance/uiGara/main/list/content/cell_0"));
    tw.StepSeconds(0.5);
    const std::string row = kBoard + "upgradeAccel/";
    EXPECT_EQ(Text(row + "btnUpgrade/txtPrice"), "2000");
    data().SetUserCoin(-500);  // 1500
    // Going to another bike and back refreshes the row; a change of the balance alone does not
    // redraw the price. With 1500 coins against a price of 2000 it then offers the video.
    ASSERT_TRUE(Press("UIInstance/uiGara/main/list/content/cell_1"));
    ASSERT_TRUE(Press("UIInstance/uiGara/main/list/content/cell_0"));
    EXPECT_EQ(Text(row + "btnUpgrade/txtPrice"), "FREE");
    EXPECT_TRUE(Active(row + "btnUpgrade/ads"));
    EXPECT_FALSE(Active(row + "btnUpgrade/coin"));
    // Bike 5 is not owned: its figures stay visible, but it cannot be upgraded.
    ASSERT_TRUE(Press("UIInstance/uiGara/main/list/content/cell_5"));
    EXPECT_FALSE(Active(row + "btnUpgrade"));
    EXPECT_TRUE(Active(row + "txtNumber"));
}

TEST_F(UpgradeTest, TheEffectAndLevelUpSoundComeOnlyWithARaisedLevelAndShortCoinsSaySo) {
    BuildGlobalOverlays();  // the toast, as the start-up splash leaves it
    if (!SoundControl::Instance()) SoundControl::CreateService();
    ASSERT_TRUE(OpenGarage());
    data().UnlockItem(ItemType::Car, 0);
    data().SetUserCoin(3000);  // 5000: one speed upgrade, then short of the next
    ASSERT_TRUE(Press("UIInstance/uiGara/main/list/content/cell_0"));
    tw.StepSeconds(0.5);
    const std::string row = kBoard + "upgradeSpeed/";
    engine::ParticleSystem* fx = GaraManager::Instance()->upgradeFx.Get();
    ASSERT_NE(fx, nullptr);
    // Sums the one-shots started so far over all live sources. The total only means something as a
    // difference between two readings.
    auto shots = [] {
        int n = 0;
        for (auto& src : SoundControl::Instance()->sound_sources)
            if (auto* a = src.Get()) n += a->oneShotsStarted();
        return n;
    };
    auto toast = [] {
        UIToatsController* t = UIToatsController::instance();
        return t && t->_toastText ? t->_toastText->text() : std::string("<no toast>");
    };
    // The rows run in order on one bike and share its state. The first press spends 2000 of 5000
    // and leaves 3000; the second row then takes 2900, and the remaining 100 is below the next
    // price of 2500. The third press meets the row as the second one left it.
    const struct {
        const char* what;
        std::function<void()> before;
        int level;      // the speed level after the press
        int shots;      // one-shots the press started: its click, and the level-up when raised
        bool effect;
        const char* toast;
    } cases[] = {
        {"coins enough", [] {}, 1, 2, true, "<none>"},
        // The row still shows the coin price it was refreshed with; the coins went meanwhile.
        {"coins gone since the refresh", [this] { data().SetUserCoin(-2900); }, 1, 1, false, "NOT ENOUGH COINS"},
        // The row now offers the video; none is ready, so nothing is raised.
        {"a video asked for", [] {}, 1, 1, false, "<none>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        // The effect and the toast text are cleared before each press, so that nothing left from
        // the row before can pass for this row's result.
        fx->Stop();
        if (UIToatsController* t = UIToatsController::instance())
            if (t->_toastText) t->_toastText->SetText("<none>");
        const int before = shots();
        ASSERT_TRUE(Press(row + "btnUpgrade"));
        EXPECT_EQ(data().GetCarUpgrade(UpgradeType::Speed, 0), c.level);
        EXPECT_EQ(shots() - before, c.shots);
        EXPECT_EQ(fx->isPlaying(), c.effect);
        // The marker text means that the row makes no claim about the toast.
        if (std::string(c.toast) != "<none>") {
            EXPECT_EQ(toast(), c.toast);
        }
    }
    EXPECT_EQ(Text(row + "btnUpgrade/txtPrice"), "FREE") << "short coins turn the row to the video";
}

}  // namespace
