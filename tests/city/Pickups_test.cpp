#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bike/TorquixBikeControllerPro.h"
#include "city/CollectItem.h"
#include "city/GameManager.h"
#include "city/ItemLetter.h"
#include "city/SpawManager.h"
#include "content/BikeTemplates.h"
#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "support/DataTestWorld.h"

using namespace engine;

namespace {

class PickupTest : public ::testing::Test {
protected:
    // The collision matrix is shared by all tests, so it is reset first. The user record has to
    // exist before the pickups, which take their saved cooldowns from it.
    void SetUp() override {
        Physics::ResetLayerCollisionMatrix();
        UserDataManager::Instance();
        BuildCity();
        Player();
    }

    // Kept apart from SetUp because Restart builds the city a second time. The player is not part
    // of it, so playerCollider stays valid across a restart.
    void BuildCity() {
        city = GameObject::Create("GameManager");
        gm = city->AddComponent<GameManager>();
        items = GameObject::Create("collectItems");
        gm->collectItems = items;
        canvas = UiFactory::Canvas("Canvas");
    }
    // The bike stand-in: its collider on a child, the tag on the root.
    void Player() {
        GameObject* root = GameObject::Create("Motor");
        root->SetTag("Player");
        root->transform().SetPosition({0, 0, -50});  // clear of the pickups until a test rides in
        playerCollider = GameObject::Create("Collider", root)->AddComponent<SphereCollider>();
        auto* rb = root->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
    }
    // Builds a pickup at the origin with its own countdown label. The fields are filled before the
    // Batch closes, since type and id together choose the saved cooldown that the pickup starts
    // from. Two pickups of one type therefore need different ids.
    template <class T> T* Pickup(CollectItemType type, int id, int cooldown) {
        GameObject* g = Primitives::Create(PrimitiveType::Cube, "pickup_" + std::to_string(id), items);
        auto* col = g->AddComponent<BoxCollider>();
        col->SetIsTrigger(true);
        GameObject* gbTime = UiFactory::Node("gbTime_" + std::to_string(id), canvas);
        Text* txt = UiFactory::TextNode("txtTime", gbTime, "");
        T* p = nullptr;
        {
            Batch batch;
            p = g->AddComponent<T>();
            p->collectItemType = type;
            p->id = id;
            p->coutDownTime = cooldown;
            // The cube comes with its renderer, and this is the one whose material Alpha reads: 1
            // when the pickup can be taken, 0.3 while it cools down.
            p->item = g->GetComponent<MeshRenderer>();
            p->itemCol = col;
            p->gbTime = gbTime;
            p->txtTime = txt;
        }
        return p;
    }
    // Skips physics, so it works although the player stands 50 m away. Whether the pickup reacts
    // is still up to its own handler.
    void Collect(CollectItem* p) { p->OnTriggerEnter(playerCollider); }
    static float Alpha(CollectItem* p) { return p->item->drawnMaterial()->color.a; }
    // Four steps to the second, fine enough for the countdowns, which are checked in whole
    // seconds.
    void Seconds(double s) { tw.StepSeconds(s, 0.25); }
    // Leaves the city and comes back with the record as stored: a restart of the game.
    void Restart() {
        // The old city goes first and a step lets the destruction take effect; then the user data
        // manager goes too, so that Instance() has to load the record from storage. Pickup
        // pointers from before are dead afterwards: a test must call Pickup again with the same
        // type and id.
        Destroy(city);
        Destroy(items);
        tw.Step();
        UserDataManager::DestroyInstance();
        for (auto* m : FindObjectsOfType<UserDataManager>()) Destroy(m->gameObject());
        tw.Step();
        UserDataManager::Instance();
        BuildCity();
    }

    testing_support::DataTestWorld tw;
    GameObject* city = nullptr;
    GameManager* gm = nullptr;
    GameObject* items = nullptr;
    GameObject* canvas = nullptr;
    Collider* playerCollider = nullptr;
};

}  // namespace

// Takes one pile through its full cycle of 120 seconds: paid, faded and counting down, then back
// and ready to pay again.
TEST_F(PickupTest, MoneyPilePaysCoolsDownWithACountdownAndComesBack) {
    auto* pile = Pickup<Money>(CollectItemType::MoutainMoney, 3, 120);
    tw.Step();
    ASSERT_TRUE(pile->available());
    EXPECT_FLOAT_EQ(Alpha(pile), 1.0f);
    const int coins = UserDataManager::Instance()->GetUserCoin();
    const float collectCoin = PlayerPreb::GetDailyAchievement(static_cast<int>(AchievementType::CollectCoin));

    // Ridden into for real: the trigger reacts to the bike's root tag.
    GameObject* bike = playerCollider->gameObject()->parent();
    bike->transform().SetPosition({0, 0, -5});
    auto* rb = bike->GetComponent<Rigidbody>();
    // From 5 m away at 5 m/s the pile is reached in about a second; 200 steps of 0.02 s allow
    // four. The speed is set anew at each step so that nothing slows the ride.
    tw.StepUntil([&] {
        rb->SetVelocity({0, 0, 5});
        return !pile->available();
    }, 200, 0.02);
    ASSERT_FALSE(pile->available());
    rb->SetVelocity({0, 0, 0});
    // Back out of reach, or the bike would be standing in the pile when it returns.
    bike->transform().SetPosition({0, 0, -50});

    EXPECT_EQ(UserDataManager::Instance()->GetUserCoin(), coins + 500);
    // The daily achievement counts piles and not coins, so it goes up by 1 for a payment of 500.
    EXPECT_FLOAT_EQ(PlayerPreb::GetDailyAchievement(static_cast<int>(AchievementType::CollectCoin)), collectCoin + 1);
    // coinCollected is the number of piles now cooling down, not a running total: it is back at 0
    // when the pile returns.
    EXPECT_EQ(gm->coinCollected, 1);
    EXPECT_FLOAT_EQ(Alpha(pile), 0.3f);
    EXPECT_FALSE(pile->itemCol->enabled());
    EXPECT_TRUE(pile->gbTime->activeSelf());
    Seconds(1.0);
    EXPECT_EQ(pile->txtTime->text(), "01:59");
    // Together with the second before, 119 of the 120 seconds have passed, so one is left.
    Seconds(118.0);
    EXPECT_FALSE(pile->available());
    EXPECT_EQ(pile->txtTime->text(), "00:01");
    Seconds(1.0);
    EXPECT_TRUE(pile->available());
    EXPECT_FALSE(pile->gbTime->activeSelf());
    EXPECT_EQ(gm->coinCollected, 0);
    // Only while available does it pay.
    Collect(pile);
    // The second call meets a pile that is cooling down again. The total of 1000 is 500 from the
    // ride and 500 from the first of these two calls.
    Collect(pile);
    EXPECT_EQ(UserDataManager::Instance()->GetUserCoin(), coins + 1000);
}

// Each kind has its own effect: a gem pickup pays 5 gems, a nitro bottle adds 0.5 to the bike's
// charge, and the repair point goes into its cooldown without changing coins or gems.
TEST_F(PickupTest, GemNitroAndRepairPointPayWhatTheyShould) {
    RegisterBikeTemplates();
    // Spawned at a distance of 40 m, so the bike cannot touch the pickups at the origin by itself.
    auto* bike = SpawnBike(0, {0, 0, 40})->GetComponent<TorquixBP_Pro::TorquixBikeControllerPro>();
    gm->player = bike;
    auto* gem = Pickup<Money>(CollectItemType::Gem, 1, 60);
    auto* nitro = Pickup<NitroItem>(CollectItemType::Nitro, 1, 30);
    auto* fix = Pickup<FixPoint>(CollectItemType::FixCar, 1, 30);
    tw.Step();
    const int gems = UserDataManager::Instance()->GetUserGem();
    const int coins = UserDataManager::Instance()->GetUserCoin();
    const float collectCoin = PlayerPreb::GetDailyAchievement(static_cast<int>(AchievementType::CollectCoin));
    const float charge = bike->nitroTime;

    Collect(gem);
    EXPECT_EQ(UserDataManager::Instance()->GetUserGem(), gems + 5);
    EXPECT_EQ(gm->coinCollected, 1);
    // A gem counts in coinCollected like a pile does, but not towards the daily coin achievement.
    EXPECT_FLOAT_EQ(PlayerPreb::GetDailyAchievement(static_cast<int>(AchievementType::CollectCoin)), collectCoin);

    Collect(nitro);
    EXPECT_FLOAT_EQ(bike->nitroTime, charge + 0.5f);
    Collect(fix);
    EXPECT_FALSE(fix->available());
    EXPECT_EQ(UserDataManager::Instance()->GetUserCoin(), coins);
    EXPECT_EQ(UserDataManager::Instance()->GetUserGem(), gems + 5);

    // Without a bike the bottle still cools down, and nothing breaks.
    Seconds(31.0);
    // The 31 seconds have brought the 30-second bottle back, so the collection below is a real one
    // and not ignored as too early.
    gm->player.Reset();
    Collect(nitro);
    EXPECT_FALSE(nitro->available());
}

TEST_F(PickupTest, CooldownsSurviveARestartExceptTheRepairPoints) {
    auto* pile = Pickup<Money>(CollectItemType::MoutainMoney, 7, 120);
    auto* fix = Pickup<FixPoint>(CollectItemType::FixCar, 7, 120);
    // A cooldown of zero leaves the pickup available straight after it is taken.
    auto* instant = Pickup<NitroItem>(CollectItemType::Nitro, 2, 0);
    tw.Step();
    Collect(pile);
    Collect(fix);
    Collect(instant);
    EXPECT_TRUE(instant->available());  // no cooldown at all
    Seconds(30.0);
    EXPECT_EQ(pile->currentTime, 90);

    // The pile finds its remaining 90 seconds again. The repair point has the same id and cooldown
    // but comes back available, since its cooldown is not kept.
    Restart();
    pile = Pickup<Money>(CollectItemType::MoutainMoney, 7, 120);
    fix = Pickup<FixPoint>(CollectItemType::FixCar, 7, 120);
    tw.Step();
    EXPECT_FALSE(pile->available());
    EXPECT_EQ(pile->currentTime, 90);
    EXPECT_TRUE(fix->available());
    // A pile restored in its cooldown was not collected in this scene.
    EXPECT_EQ(gm->coinCollected, 0);
    // Half a second of the 90 is left after this, so the pile must still be away; the next second
    // brings it back.
    Seconds(89.5);
    EXPECT_FALSE(pile->available());
    Seconds(1.0);
    EXPECT_TRUE(pile->available());
}

// Pausing the application has to write the remaining time and not the full cooldown: 120 less the
// 20 seconds passed gives 100.
TEST_F(PickupTest, CityPauseSaveCarriesTheRunningCooldowns) {
    auto* pile = Pickup<Money>(CollectItemType::MoutainMoney, 4, 120);
    tw.Step();
    Collect(pile);
    Seconds(20.0);
    gm->OnApplicationPause(true);
    // What is stored now, as a killed game would find it.
    auto stored = Saves().Load("user_data");
    ASSERT_EQ(stored.status, SaveLoadStatus::Ok);
    bool found = false;
    for (auto& rec : stored.value.at("moutainMoneys"))
        if (rec.at("id") == 4) {
            found = true;
            EXPECT_EQ(rec.at("time"), 100);
        }
    // Without this check an empty list, or one lacking id 4, would pass the loop unnoticed.
    EXPECT_TRUE(found) << stored.value.dump();
}

// A pile restored during its cooldown was not counted in the new scene, so its return must not
// lower the count either. Otherwise the count would drop to 0 while the fresh pile is still away.
TEST_F(PickupTest, ReturningRestoredPileDoesNotUncountAnotherCollection) {
    auto* restored = Pickup<Money>(CollectItemType::MoutainMoney, 1, 10);
    tw.Step();
    Collect(restored);
    Seconds(5.0);
    Restart();
    restored = Pickup<Money>(CollectItemType::MoutainMoney, 1, 10);  // 5 s left, from the save
    auto* fresh = Pickup<Money>(CollectItemType::MoutainMoney, 2, 60);
    tw.Step();
    Collect(fresh);
    EXPECT_EQ(gm->coinCollected, 1);
    // The restored pile had 5 seconds left and is back; the fresh one has 54 of its 60 still to
    // go.
    Seconds(6.0);
    ASSERT_TRUE(restored->available());
    EXPECT_EQ(gm->coinCollected, 1);  // the fresh pile is still cooling down
    Seconds(60.0);
    EXPECT_EQ(gm->coinCollected, 0);
}

TEST_F(PickupTest, BadSavedCooldownsStartSane) {
    // The bad entries go into the record before the pickups are made, as that is when they are
    // read.
    auto& data = UserDataManager::Instance()->_userData;
    data.nitros.emplace_back(1, -40);     // negative: available
    data.nitros.emplace_back(99, 50);     // no such pickup: left alone
    data.gems.emplace_back(1, 1000000);  // longer than any collection could leave
    auto* nitro = Pickup<NitroItem>(CollectItemType::Nitro, 1, 30);
    auto* gem = Pickup<Money>(CollectItemType::Gem, 1, 60);
    tw.Step();
    EXPECT_TRUE(nitro->available());
    EXPECT_FALSE(gem->available());
    // A saved time longer than the pickup's own cooldown is cut down to it, so a million seconds
    // become 60 and the gem returns after a minute.
    EXPECT_EQ(gem->currentTime, 60);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "cut to it"));
    Seconds(61.0);
    EXPECT_TRUE(gem->available());
}

// ---------------------------------------------------------------------------------------------

namespace {

class LetterTest : public PickupTest {
protected:
    void SetUp() override {
        PickupTest::SetUp();
        Templates::Register(ItemLetter::kTemplate, [](GameObject* parent) {
            GameObject* root = GameObject::Create("ItemLetter", parent);
            auto* letter = root->AddComponent<ItemLetter>();
            for (size_t i = 0; i < letter->model.size(); ++i) {
                GameObject* m = GameObject::Create("model_" + std::to_string(i), root);
                m->SetActive(false);
                letter->model[i] = m;
            }
            return root;
        });
        spawns = city->AddComponent<SpawManager>();
        gm->spawManager = spawns;
        for (int i = 0; i < 8; ++i) {
            GameObject* p = GameObject::Create("wordPos_" + std::to_string(i));
            // Ten metres apart, so the letters do not share a place and riding into one does not
            // touch the next.
            p->transform().SetPosition({static_cast<float>(i) * 10.0f, 0, 0});
            spawns->wordPos.emplace_back(p);
        }
        PlayerPreb::SetWordNumber(0);
    }
    const Word& CurrentWord() { return GameDataManager::Instance()->letterData.words.at(0); }
    // Searches switched-off objects as well, so a null result means that no letter was placed
    // there, not that one is hidden.
    ItemLetter* LetterAt(int i) {
        GameObject* p = spawns->wordPos[static_cast<size_t>(i)].Get();
        for (auto* l : p->GetComponentsInChildren<ItemLetter>(true)) return l;
        return nullptr;
    }
    SpawManager* spawns = nullptr;
};

}  // namespace

TEST_F(LetterTest, UncollectedLettersOfTheWordArePlacedAndShowTheirModel) {
    const Word& word = CurrentWord();
    ASSERT_GE(word.letter.size(), 3u);
    // A stored 1 marks letter 1 as collected, so its position stays empty. The odd value for
    // letter 2 is treated as not collected: the letter appears and a warning names the entry.
    PlayerPreb::SetLetterPos(1, 1.0f);      // collected earlier
    PlayerPreb::SetLetterPos(2, 0.25f);     // not a value the game writes
    gm->SpawnLetterItem();
    tw.Step();
    ItemLetter* first = LetterAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->letterType, word.letter[0]);
    // The letter's value is also the index of its model.
    EXPECT_TRUE(first->model[static_cast<size_t>(word.letter[0])]->activeSelf());
    EXPECT_EQ(glm::length(first->transform().localPosition()), 0.0f);
    EXPECT_EQ(LetterAt(1), nullptr);
    EXPECT_NE(LetterAt(2), nullptr);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "LetterPos2"));
    for (size_t i = 3; i < word.letter.size(); ++i) EXPECT_NE(LetterAt(static_cast<int>(i)), nullptr);
    // The positions beyond the end of the word must stay empty, though eight are on offer.
    for (size_t i = word.letter.size(); i < 8; ++i) EXPECT_EQ(LetterAt(static_cast<int>(i)), nullptr);

    // Riding into a letter takes it away.
    first->OnTriggerEnter(playerCollider);
    EXPECT_FALSE(first->gameObject()->activeSelf());
}

TEST_F(LetterTest, WordIndexOrPositionsOutOfRangeKeepTheRideGoing) {
    tw.Step();
    for (auto* l : FindObjectsOfType<ItemLetter>()) Destroy(l->gameObject());  // those the city start placed
    tw.Step();
    const int words = static_cast<int>(GameDataManager::Instance()->letterData.words.size());
    // The two nearest bad indexes: one past the end of the list and one before its start.
    for (int bad : {words, -1}) {
        PlayerPreb::SetWordNumber(bad);
        // Cleared in each round, or the warning from the first index would also satisfy the check
        // for the second.
        tw.log().Clear();
        gm->SpawnLetterItem();
        EXPECT_EQ(FindObjectsOfType<ItemLetter>().size(), 0u);
        EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "is not in the word list"));
    }
    // Fewer positions than letters: the extra letters share a position instead of vanishing.
    PlayerPreb::SetWordNumber(0);
    const size_t letters = CurrentWord().letter.size();
    ASSERT_GE(letters, 2u);
    // Just position 0 is left. Letter 1 finds none of its own and logs the warning, yet the number
    // of letters placed still equals the length of the word.
    spawns->wordPos.resize(1);
    gm->SpawnLetterItem();
    tw.Step();
    EXPECT_EQ(FindObjectsOfType<ItemLetter>().size(), letters);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "no letter position 1"));
}
