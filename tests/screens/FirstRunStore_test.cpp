// The first-run choices and the rider outfit store.
#include <gtest/gtest.h>

#include "content/ui/GameUiHooks.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "screens/GaraCameraSwitcher.h"
#include "ads/AdsSplashController.h"
#include "bike/Character.h"
#include "platform/ui/EventSystem.h"
#include "platform/render/MeshRenderer.h"
#include "screens/GarageLooks.h"
#include "screens/UICharacterStore.h"
#include "screens/UITryCharacter.h"
#include "ScreensFixture.h"

using engine::GameObject;
using testing_support::ScreensTest;

namespace {

// The trailing slash lets a row and item be appended directly: "shirt/item_2" gives
// "UIInstance/uITryCharacter/rows/shirt/item_2".
const std::string kTrial = "UIInstance/uITryCharacter/rows/";
const std::string kStore = "UIInstance/uICharacterStore/";

// The rider is checked from two sides. RiderLooks gives the item ids recorded as applied, while
// WearsShirt looks at the piece and material on the model, so an id that changes without the model
// following is caught.
class FirstRunTest : public ScreensTest {
protected:
    // The rider is looked up again on each call because loading the garage brings a new one; do
    // not keep the pointer across a scene load. The result is null when there is no rider or it
    // has no AppliedLooks.
    AppliedLooks* RiderLooks() {
        GameObject* r = GaraManager::Instance()->character.Get();
        return r ? r->GetComponent<AppliedLooks>() : nullptr;
    }
    // What the garage's standing rider shows of a shirt: "" when it wears that shirt's piece
    // in that shirt's colour, else what is wrong.
    std::string WearsShirt(int id) {
        GameObject* r = GaraManager::Instance() ? GaraManager::Instance()->character.Get() : nullptr;
        // The true argument includes inactive children, so a hidden rider is still found and its
        // pieces are judged below.
        auto* c = r ? r->GetComponentInChildren<Character>(true) : nullptr;
        if (!c) return "no dressed rider in the garage";
        // This points into the game data's own list, which is why the loop takes its elements by
        // reference; a copy would leave the pointer dangling.
        const CharacterItem* item = nullptr;
        for (const auto& s : GameDataManager::Instance()->characterCustomData.shirt)
            if (s.id == id) item = &s;
        // The id names the item and idPos picks the piece in the character's array, so the two
        // need not be equal. The bounds are checked before the cast to an unsigned index.
        if (!item || item->idPos < 0 || item->idPos >= static_cast<int>(c->shirt.size())) return "no such shirt";
        GameObject* piece = c->shirt[static_cast<size_t>(item->idPos)].Get();
        // The piece must be the one the character records as worn and must also be visible, with
        // its parents active. Either alone could hold while the wrong shirt shows.
        if (!piece || c->shirtOn.Get() != piece || !piece->activeInHierarchy()) return "another shirt piece shows";
        auto* mr = piece->GetComponentInChildren<engine::MeshRenderer>(true);
        if (!mr || !mr->sharedMaterial) return "the piece has no material";
        // Only items of the Color type carry a colour to compare. Others pass once the right piece
        // shows with a material.
        if (item->cusItemType == CusItemType::Color && mr->sharedMaterial->color != item->color) return "another colour";
        return "";
    }
};

TEST_F(FirstRunTest, TheTrialFramesAndWearsTheFirstOfEachRowAndMovesFramesWithinARow) {
    ASSERT_TRUE(OpenGarage(false));
    // The screen needs some frames to open before the topmost one is read.
    tw.StepSeconds(0.5);
    ASSERT_EQ(TopmostScreen(), "uITryCharacter");
    // Nothing has been pressed yet, so the first item of these rows is framed by default.
    for (const char* row : {"hair/item_0", "shirt/item_0", "pant/item_0"}) EXPECT_TRUE(Active(kTrial + row + "/outline"));
    ASSERT_NE(RiderLooks(), nullptr);
    EXPECT_EQ(RiderLooks()->Get(ItemType::Shirt), 0);
    ASSERT_TRUE(Press(kTrial + "shirt/item_2"));
    EXPECT_FALSE(Active(kTrial + "shirt/item_0/outline"));
    EXPECT_TRUE(Active(kTrial + "shirt/item_2/outline"));
    // The frame belongs to its row: choosing a shirt must leave the hair frame where it was.
    EXPECT_TRUE(Active(kTrial + "hair/item_0/outline"));
    EXPECT_EQ(RiderLooks()->Get(ItemType::Shirt), 2);
    // The choice is already the current item before Ride is pressed; the next test checks when it
    // becomes owned.
    EXPECT_EQ(data().GetCurrentItemUserUse(ItemType::Shirt), 2);
}

TEST_F(FirstRunTest, RideUnlocksExactlyTheFramedItemsAndGoesToTheGirlScene) {
    ASSERT_TRUE(OpenGarage(false));
    tw.StepSeconds(0.5);
    ASSERT_TRUE(Press(kTrial + "shirt/item_2"));
    ASSERT_TRUE(Press(kTrial + "pant/item_1"));
    ASSERT_TRUE(Press("UIInstance/uITryCharacter/btnRace"));
    EXPECT_TRUE(data().IsItemUnlocked(ItemType::Shirt, 2));
    EXPECT_TRUE(data().IsItemUnlocked(ItemType::Pants, 1));
    // Shirt 1 and pants 2 lie next to the chosen items, so unlocking a whole row, or mixing up the
    // two rows, would fail here.
    EXPECT_FALSE(data().IsItemUnlocked(ItemType::Shirt, 1));
    EXPECT_FALSE(data().IsItemUnlocked(ItemType::Pants, 2));
    ASSERT_TRUE(tw.StepUntil([&] { return tw.world().activeSceneName() == "UnlockGirl"; }));
    // The trial-bike intro opens, then its claim card five seconds later.
    tw.StepSeconds(1.0);
    EXPECT_EQ(TopmostScreen(), "uITryMotor");
    EXPECT_TRUE(Active("UIInstance/uITryMotor/intro"));
    EXPECT_FALSE(Active("UIInstance/uITryMotor/getMotor"));
    // Together with the second above this makes 5.5 s, just past the five-second wait for the
    // claim card.
    tw.StepSeconds(4.5);
    EXPECT_TRUE(Active("UIInstance/uITryMotor/getMotor"));
    EXPECT_FALSE(Active("UIInstance/uITryMotor/intro"));
}

TEST_F(FirstRunTest, TakingTheFirstCardForFreeOwnsAndEquipsItOnce) {
    StartData();
    // FirstTimeTryCar stays unset, which makes the garage open on the free bike cards instead of
    // its main screen.
    PlayerPreb::SetFirstTimeOpenGame(1);
    PlayerPreb::SetShowDaily(1);
    ASSERT_TRUE(tw.LoadScene("Garage"));
    tw.StepSeconds(1.0);
    ASSERT_EQ(TopmostScreen(), "uIChooseCar");
    // The name on card_0 is compared with bike 16's entry in the game data, so the card and the
    // bike unlocked below are known to be the same.
    const CarItemData& bike = GameDataManager::Instance()->carGameData.playerCar[16];
    EXPECT_EQ(Text("UIInstance/uIChooseCar/card_0/txtName"), bike.name);
    ASSERT_TRUE(Press("UIInstance/uIChooseCar/card_0/btnFree"));
    EXPECT_EQ(PlayerPreb::FirstTimeTryCar(), 1);
    EXPECT_TRUE(data().IsItemUnlocked(ItemType::Car, 16));
    EXPECT_EQ(data().GetCurrentItemUserUse(ItemType::Car), 16);
    // A second take (the card is fading out) owns nothing more.
    engine::UiDriver::Press("UIInstance/uIChooseCar/card_1/btnFree");
    tw.StepSeconds(1.0);
    // Bike 4 stands for the offer of card_1. The press above is not asserted, since it may be
    // refused or ignored as long as nothing more is owned.
    EXPECT_FALSE(data().IsItemUnlocked(ItemType::Car, 4));
    // The daily hub follows the first bike, on its goals tab.
    EXPECT_EQ(TopmostScreen(), "uIDailyHunt");
}

class StoreTest : public FirstRunTest {
protected:
    // The store is reached as a player would reach it, through the garage's main screen. A failed
    // ASSERT only leaves this helper, and the calling test goes on. On success the store is on top
    // with its shirts listed.
    void OpenStore() {
        ASSERT_TRUE(OpenGarage());
        tw.StepSeconds(0.5);
        ASSERT_TRUE(Press("UIInstance/uiGara/main/btnCharacter"));
        tw.StepSeconds(0.5);
        ASSERT_EQ(TopmostScreen(), "uICharacterStore");
    }
};

TEST_F(StoreTest, OpeningListsShirtsTakesTheBikeOffAndTurnsTheRider) {
    OpenStore();
    auto* tab = engine::UiDriver::Find(kStore + "items/tabShirt")->GetComponent<BtnCusCharOption>();
    auto* store = ui().uICharacterStore.Get();
    // The option list is indexed by position, and the shirt tab must stay at index 4; reordering
    // the list breaks this.
    EXPECT_EQ(store->btnCusCharOptions[4].Get(), tab);
    EXPECT_EQ(tab->bg->color, tab->colourOn);
    // The check marks the worn item and the outline the selected one. On opening, both sit on
    // shirt 0, which is also the current shirt checked at the end.
    EXPECT_TRUE(Active(kStore + "items/content/cell_0/check"));
    EXPECT_TRUE(Active(kStore + "items/content/cell_0/outline"));
    // The garage's reference to the bike must be empty while the store shows the rider.
    EXPECT_EQ(GaraManager::Instance()->car.Get(), nullptr);
    EXPECT_EQ(GaraManager::Instance()->garaCameraSwitcher->currentState(), "Character");
    const auto e = GaraManager::Instance()->character->transform().localEulerAngles();
    EXPECT_NEAR(e.y, 218.0f, 0.1f);
    EXPECT_EQ(data().GetCurrentItemUserUse(ItemType::Shirt), 0);
}

TEST_F(StoreTest, AMaskBoughtWithGemsIsWornAndAPreviewComesOffOnLeaving) {
    OpenStore();
    ASSERT_TRUE(Press(kStore + "items/tabMask"));
    // Choosing the mask tab moves the camera from the "Character" state to "Face".
    EXPECT_EQ(GaraManager::Instance()->garaCameraSwitcher->currentState(), "Face");
    // A locked mask with a gem price.
    const CharacterItem* gemMask = nullptr;
    // The loops run to the end, but the null check keeps the first mask that has a gem price, so
    // no fixed id is tied to the game data.
    for (const auto& m : GameDataManager::Instance()->characterCustomData.mask)
        for (const auto& p : m.unlockPrice)
            if (p.unlockType == UnlockType::Gems && !gemMask) gemMask = &m;
    ASSERT_NE(gemMask, nullptr);
    // The lambda is called at once so that price can be const. Its zero is not reached, because
    // the mask was picked for having a gem price.
    const int price = [&] {
        for (const auto& p : gemMask->unlockPrice)
            if (p.unlockType == UnlockType::Gems) return p.unlockPrice;
        return 0;
    }();
    data().SetUserGem(price);
    // The balance is read after the gems are given, so the later check is on the difference and
    // holds for whatever was there before.
    const int gems = data().GetUserGem();
    ASSERT_TRUE(Press(kStore + "items/content/cell_" + std::to_string(gemMask->id)));
    // Selecting a locked mask already puts it on the rider. The purchase below is what makes it
    // owned, charged for and current.
    EXPECT_EQ(RiderLooks()->Get(ItemType::Mask), gemMask->id);
    ASSERT_TRUE(Press(kStore + "actions/btnGems"));
    EXPECT_TRUE(data().IsItemUnlocked(ItemType::Mask, gemMask->id));
    EXPECT_EQ(data().GetUserGem(), gems - price);
    EXPECT_EQ(data().GetCurrentItemUserUse(ItemType::Mask), gemMask->id);
    EXPECT_TRUE(Active(kStore + "items/content/cell_" + std::to_string(gemMask->id) + "/check"));

    // Preview a locked pair of glasses, then leave: the rider wears what is owned and worn.
    ASSERT_TRUE(Press(kStore + "items/tabGlasses"));
    ASSERT_TRUE(Press(kStore + "items/content/cell_1"));
    EXPECT_EQ(RiderLooks()->Get(ItemType::Glasses), 1);
    ASSERT_TRUE(Press(kStore + "actions/btnCoin"));  // 600 coins of 2000: bought
    // Glasses 3 are only previewed, over glasses 1 that were just bought, so leaving the store has
    // something to undo.
    ASSERT_TRUE(Press(kStore + "items/content/cell_3"));
    EXPECT_EQ(RiderLooks()->Get(ItemType::Glasses), 3);
    ASSERT_TRUE(Press(kStore + "btnBack"));
    tw.StepSeconds(0.5);
    EXPECT_EQ(RiderLooks()->Get(ItemType::Glasses), data().GetCurrentItemUserUse(ItemType::Glasses));
    // The check above would also hold if both values were wrong together; this one fixes them to
    // the bought pair.
    EXPECT_EQ(RiderLooks()->Get(ItemType::Glasses), 1);
    EXPECT_EQ(TopmostScreen(), "uiGara");
}

TEST_F(StoreTest, ShortCoinsLeaveTheItemLocked) {
    OpenStore();
    // The negative amount takes away the 2000 coins the store tests start with, so the shirt's
    // price of 600 cannot be met.
    data().SetUserCoin(-2000);
    ASSERT_TRUE(Press(kStore + "items/content/cell_1"));
    // The press itself must be accepted. It is the purchase behind the button that must not go
    // through.
    ASSERT_TRUE(Press(kStore + "actions/btnCoin"));
    EXPECT_FALSE(data().IsItemUnlocked(ItemType::Shirt, 1));
    EXPECT_TRUE(Active(kStore + "items/content/cell_1/locked"));
}

TEST_F(FirstRunTest, AFreshStartShowsTheTrialOnlyOnceTheSplashThatCoversTheWholeWindowIsGone) {
    StartData();
    ASSERT_TRUE(tw.LoadScene("Splash"));
    using Vantorix::Base::Ads::AdsSplashController;
    int framesInGarage = 0;
    // The condition doubles as a check on every step. It ends the wait when the splash stops
    // covering, and until then looks at the garage once that scene is active.
    ASSERT_TRUE(tw.StepUntil([&] {
        if (!AdsSplashController::Covering()) return true;
        if (tw.world().activeSceneName() != "Garage") return false;
        ++framesInGarage;
        EXPECT_FALSE(Active("UIInstance/uITryCharacter")) << "the trial under the splash";
        // The splash's overlay or brand screen, or the scene change's loading screen, fill the
        // landscape window to its corners.
        for (engine::Vector2 corner : {engine::Vector2{4, 4}, engine::Vector2{1276, 716}}) {
            // The raycast gives the object a tap at that corner would hit. A gap in the cover
            // would return garage UI or nothing, and both fail the path check.
            GameObject* hit = engine::EventSystem::Raycast(corner);
            const std::string path = hit ? hit->Path() : "<nothing>";
            // Calling rfind with position 0 and comparing with 0 tests whether the path starts
            // with that name.
            EXPECT_TRUE(path.rfind("GlobalOverlays", 0) == 0 || path.rfind("AdsSplash", 0) == 0 ||
                        path.rfind("UIInstance/uiLoading", 0) == 0)
                << path;
        }
        return false;
    }, 60 * 60));
    // Without enough covered garage frames the checks inside the wait would have proved little, so
    // more than 60 are required.
    EXPECT_GT(framesInGarage, 60) << "the garage had loaded under the splash";
    EXPECT_EQ(tw.world().activeSceneName(), "Garage");
    tw.StepSeconds(1.0);
    EXPECT_EQ(TopmostScreen(), "uITryCharacter");
    EXPECT_EQ(tw.log().Count("UI press refused"), 0u);
}

TEST_F(FirstRunTest, TheGarageRiderWearsWhatTheTrialAndTheStorePickedAndKeepsItOnTheNextVisit) {
    ASSERT_TRUE(OpenGarage(false));
    tw.StepSeconds(0.5);
    // This is the starting point: shirt 0 on the model before anything is chosen.
    EXPECT_EQ(WearsShirt(0), "");
    ASSERT_TRUE(Press(kTrial + "shirt/item_2"));
    EXPECT_EQ(WearsShirt(2), "");
    ASSERT_TRUE(Press("UIInstance/uITryCharacter/btnRace"));
    ASSERT_TRUE(tw.StepUntil([&] { return tw.world().activeSceneName() == "UnlockGirl"; }));

    // Back in the garage later: the new rider is dressed from the save.
    PlayerPreb::SetFirstTimeOpenGame(1);
    // With all three flags set the garage opens on its main screen, where btnCharacter can be
    // pressed below.
    PlayerPreb::SetFirstTimeTryCar(1);
    PlayerPreb::SetShowDaily(1);
    ASSERT_TRUE(tw.LoadScene("Garage"));
    tw.StepSeconds(1.0);  // and the RIDE button's short input block is over
    // The scene was loaded again, so this rider was dressed from the stored choice and not left
    // over from the trial.
    EXPECT_EQ(WearsShirt(2), "");

    // The store's purchase shows on the rider after the store is left, and on the next visit.
    data().SetUserCoin(5000);
    ASSERT_TRUE(Press("UIInstance/uiGara/main/btnCharacter"));
    tw.StepSeconds(0.5);
    ASSERT_TRUE(Press(kStore + "items/content/cell_1"));
    EXPECT_EQ(WearsShirt(1), "") << "the preview";
    ASSERT_TRUE(Press(kStore + "actions/btnCoin"));
    ASSERT_TRUE(Press(kStore + "btnBack"));
    tw.StepSeconds(0.5);
    // Leaving takes a mere preview off, so shirt 1 staying on shows that the purchase made it the
    // current one.
    EXPECT_EQ(WearsShirt(1), "");
    // One more load separates a shirt that is stored from one that was only left on the old rider.
    ASSERT_TRUE(tw.LoadScene("Garage"));
    tw.StepSeconds(0.5);
    EXPECT_EQ(WearsShirt(1), "");
}

}  // namespace
