/*
 * Runs the city's pickups and word letters inside a test world on a stepped clock and checks what
 * collecting them changes. The first half loads the real city, collects piles, gems, nitro and
 * repair points, and follows their cooldowns through the HUD, the save data and a restart. The
 * second half builds a bare controller with its own letter template and spawn positions. Most
 * tests call a pickup's trigger handler directly and then step time, so every check depends on the
 * steps taken before it. Pointers to pickups belong to one load of the city and must be fetched
 * again after a reload.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bike/TorquixBikeControllerPro.h"
#include "base/TriggerActiveRigid.h"
#include "city/CollectItem.h"
#include "city/GameManager.h"
#include "city/ItemLetter.h"
#include "city/ScreenFollow.h"
#include "city/SpawManager.h"
#include "city/UIGamePlayManager.h"
#include "content/BigCityScene.h"
#include "content/Content.h"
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
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/assets/Resources.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "support/DataTestWorld.h"

using namespace engine;

namespace {

// The pickups as the city's builder makes them, in the real "BigCity", ridden by the real bike.
class PickupTest : public ::testing::Test {
protected:
    // The resource root and the screen size are set through static calls that outlive a test, so
    // the destructor puts both back for the tests that follow.
    PickupTest() {
        RegisterAllContent();
        previousRoot_ = Resources::Root();
        Resources::SetRoot(MOTOMETRO_SOURCE_DATA_DIR);
        Screen::SetResolution(1280, 720);
    }
    ~PickupTest() override {
        Resources::SetRoot(previousRoot_);
        Screen::SetResolution(1080, 1920);
    }
    void SetUp() override { EnterCity(); }

    // Both flags are stored before LoadScene, because the city reads them as it opens. Restart and
    // the bad-save test come through here again, which refreshes gm, bike and start for the newly
    // loaded scene.
    void EnterCity() {
        UserDataManager::Instance();
        GameDataManager::Instance();
        PlayerPreb::SetFirstTimeOpenGame(1);
        PlayerPreb::SetShowUIRate(true);  // offered already: no rate popup freezing the ride
        ASSERT_TRUE(tw.LoadScene("BigCity"));
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        // The bike is not there as soon as the scene has loaded, so the city is stepped until the
        // controller holds one.
        ASSERT_TRUE(tw.StepUntil([&] { return gm->player.Get() != nullptr; }, 30));
        bike = gm->player.Get();
        start = bike->transform().position();
        // Neither the mission offer (a reload) nor the city interstitial in the long waits.
        if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) hud->StopCountDownShowCall();
        gm->StopRoutine(gm->countDown);
    }
    // The path is relative to the current layout's pickup root. A missing object or component is
    // recorded as a failure and returned as null, but the test runs on, so callers assert the
    // pointer before using it.
    template <class T> T* Pickup(const std::string& path) {
        GameObject* g = BigCityLayout::Current()->collectItems->FindChild(path);
        T* p = g ? g->GetComponent<T>() : nullptr;
        EXPECT_NE(p, nullptr) << path;
        return p;
    }
    Collider* BikeCollider() { return bike->bikeReferences.collider.Get(); }
    // Goes straight to the trigger handler, past the physics: the bike need not be near, and a
    // pickup whose collider is switched off is still reached. That is how the tests try a pickup
    // during its cooldown.
    void Collect(CollectItem* p) { p->OnTriggerEnter(BikeCollider()); }
    void PutBikeAt(const Vector3& at) { bike->transform().SetPosition(at); }
    static float Alpha(CollectItem* p) { return p->item->drawnMaterial()->color.a; }
    // Frames of a twentieth of a second: the real bike stands still on them.
    void Seconds(double s) { tw.StepSeconds(s, 0.05); }
    // Leaves the city and comes back with the record as stored: a restart of the game.
    void Restart() {
        // Dropping the manager as well as the scene matters: otherwise the user data would simply
        // stay in memory and the test would not show that anything had been stored. EnterCity then
        // asks for a new instance.
        ASSERT_TRUE(tw.LoadScene("Garage"));
        UserDataManager::DestroyInstance();
        for (auto* m : FindObjectsOfType<UserDataManager>()) Destroy(m->gameObject());
        tw.Step();
        EnterCity();
    }

    testing_support::DataTestWorld tw;
    GameManager* gm = nullptr;
    TorquixBP_Pro::TorquixBikeControllerPro* bike = nullptr;
    Vector3 start{0.0f};

private:
    std::filesystem::path previousRoot_;
};

}  // namespace

// The pile cools down for 120 s: it reads 02:00 at once, 01:59 after 1 s, 00:01 after 1 + 118 =
// 119 s, and is back after one second more.
TEST_F(PickupTest, MoneyPilePaysCoolsDownWithACountdownAndComesBack) {
    auto* pile = Pickup<Money>("Money/Money_3");
    ASSERT_NE(pile, nullptr);
    ASSERT_TRUE(pile->available());
    EXPECT_FLOAT_EQ(Alpha(pile), 1.0f);
    ASSERT_TRUE(pile->cirlceGlow);
    EXPECT_TRUE(pile->cirlceGlow->isPlaying());
    ASSERT_TRUE(pile->gbTime && pile->txtTime);
    EXPECT_FALSE(pile->gbTime->activeSelf());
    const int coins = UserDataManager::Instance()->GetUserCoin();
    const float collectCoin = PlayerPreb::GetDailyAchievement(static_cast<int>(AchievementType::CollectCoin));

    // Ridden into for real: the bike, once placed at its garage door, put down on the pile sets
    // off its trigger.
    Seconds(0.5);
    PutBikeAt(pile->transform().position() + Vector3(0, 0.5f, 0));
    ASSERT_TRUE(tw.StepUntil([&] { return !pile->available(); }, 30));
    EXPECT_EQ(UserDataManager::Instance()->GetUserCoin(), coins + 500);
    // The achievement goes up by one for the collection, not by the 500 coins it paid.
    EXPECT_FLOAT_EQ(PlayerPreb::GetDailyAchievement(static_cast<int>(AchievementType::CollectCoin)), collectCoin + 1);
    // This counter holds the collected pickups still cooling down in this scene, so it drops to 0
    // again when the pile comes back.
    EXPECT_EQ(gm->coinCollected, 1);
    EXPECT_FLOAT_EQ(Alpha(pile), 0.3f);
    // With its collider off, a bike standing on the pile cannot set it off again during the
    // cooldown.
    EXPECT_FALSE(pile->itemCol->enabled());
    EXPECT_FALSE(pile->cirlceGlow->isPlaying());
    // The countdown on the HUD reads the whole cooldown at once, over the pile the bike is at.
    EXPECT_TRUE(pile->gbTime->activeInHierarchy());
    EXPECT_EQ(pile->txtTime->text(), "02:00");
    Seconds(1.0);
    EXPECT_EQ(pile->txtTime->text(), "01:59");
    auto* label = pile->gbTime->GetComponent<ScreenFollow>();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->onScreen());
    // The bike leaves before the cooldown ends. Left on the pile, it could collect it again the
    // moment it returned and spoil the checks that it is available.
    PutBikeAt(start);
    Seconds(118.0);
    EXPECT_FALSE(pile->available());
    EXPECT_EQ(pile->txtTime->text(), "00:01");
    Seconds(1.0);
    EXPECT_TRUE(pile->available());
    EXPECT_FALSE(pile->gbTime->activeSelf());
    EXPECT_TRUE(pile->cirlceGlow->isPlaying());
    EXPECT_EQ(gm->coinCollected, 0);
    // Only while available does it pay.
    Collect(pile);
    Collect(pile);
    // 500 from the ride and 500 from the first of the two calls; the second call finds the pile
    // cooling down and adds nothing.
    EXPECT_EQ(UserDataManager::Instance()->GetUserCoin(), coins + 1000);
}

// The gem pays 5 gems and cools down for 180 s, the bottle adds 0.5 to the bike's nitroTime and
// cools down for 45 s, and the repair point leaves both coins and gems as they were.
TEST_F(PickupTest, GemNitroAndRepairPointPayWhatTheyShould) {
    auto* gem = Pickup<Money>("Gem/Gem_1");
    auto* nitro = Pickup<NitroItem>("Nitro/Nitro_1");
    auto* fix = Pickup<FixPoint>("FixPoint/FixPoint_1");
    ASSERT_TRUE(gem && nitro && fix);
    EXPECT_EQ(gem->collectItemType, CollectItemType::Gem);
    ASSERT_TRUE(gem->cirlceGlow);
    for (CollectItem* p : {static_cast<CollectItem*>(gem), static_cast<CollectItem*>(nitro), static_cast<CollectItem*>(fix)})
        EXPECT_TRUE(p->gbTime && p->txtTime) << p->gameObject()->name();
    const int gems = UserDataManager::Instance()->GetUserGem();
    const int coins = UserDataManager::Instance()->GetUserCoin();
    const float collectCoin = PlayerPreb::GetDailyAchievement(static_cast<int>(AchievementType::CollectCoin));
    const float charge = bike->nitroTime;

    Collect(gem);
    EXPECT_EQ(UserDataManager::Instance()->GetUserGem(), gems + 5);
    EXPECT_EQ(gm->coinCollected, 1);
    // A gem is of the same class as a coin pile and shares coinCollected, but it must not move the
    // coin achievement.
    EXPECT_FLOAT_EQ(PlayerPreb::GetDailyAchievement(static_cast<int>(AchievementType::CollectCoin)), collectCoin);
    EXPECT_EQ(gem->txtTime->text(), "03:00");

    Collect(nitro);
    EXPECT_FLOAT_EQ(bike->nitroTime, charge + 0.5f);
    EXPECT_EQ(nitro->txtTime->text(), "00:45");
    Collect(fix);
    EXPECT_FALSE(fix->available());
    EXPECT_TRUE(fix->gbTime->activeSelf());
    EXPECT_EQ(UserDataManager::Instance()->GetUserCoin(), coins);
    EXPECT_EQ(UserDataManager::Instance()->GetUserGem(), gems + 5);

    // Without a bike the bottle still cools down, and nothing breaks.
    Seconds(46.0);
    ASSERT_TRUE(nitro->available());
    // Only the controller's reference is emptied. The fixture keeps its own bike pointer, so
    // Collect still has a collider to pass in.
    gm->player.Reset();
    Collect(nitro);
    EXPECT_FALSE(nitro->available());
}

// After 30 s of a 120 s cooldown 90 s are left, and the same 90 must be there after the restart:
// time spent outside the city does not count. A repair point starts available again.
TEST_F(PickupTest, CooldownsSurviveARestartExceptTheRepairPoints) {
    auto* pile = Pickup<Money>("Money/Money_7");
    auto* fix = Pickup<FixPoint>("FixPoint/FixPoint_0");
    ASSERT_TRUE(pile && fix);
    Collect(pile);
    Collect(fix);
    Seconds(30.0);
    EXPECT_EQ(pile->currentTime, 90);

    Restart();
    pile = Pickup<Money>("Money/Money_7");
    fix = Pickup<FixPoint>("FixPoint/FixPoint_0");
    ASSERT_TRUE(pile && fix);
    EXPECT_FALSE(pile->available());
    EXPECT_EQ(pile->currentTime, 90);
    EXPECT_TRUE(pile->gbTime->activeSelf());
    EXPECT_EQ(pile->txtTime->text(), "01:30");
    EXPECT_TRUE(fix->available());
    // A pile restored in its cooldown was not collected in this scene.
    EXPECT_EQ(gm->coinCollected, 0);
    // 89.5 s and then 1 s more put the two checks on either side of the 90 s that were left.
    Seconds(89.5);
    EXPECT_FALSE(pile->available());
    Seconds(1.0);
    EXPECT_TRUE(pile->available());
}

// The pause itself has to write the record. With 20 s gone from 120, the entry whose id matches
// Money_4 must hold 100, read from the store and not from the manager in memory.
TEST_F(PickupTest, CityPauseSaveCarriesTheRunningCooldowns) {
    auto* pile = Pickup<Money>("Money/Money_4");
    ASSERT_NE(pile, nullptr);
    Collect(pile);
    Seconds(20.0);
    gm->OnApplicationPause(true);
    // What is stored now, as a killed game would find it.
    auto stored = Saves().Load("user_data");
    ASSERT_EQ(stored.status, SaveLoadStatus::Ok);
    // Without this flag a list lacking the pile's record would pass, since the check inside the
    // loop would not run.
    bool found = false;
    for (auto& rec : stored.value.at("moutainMoneys"))
        if (rec.at("id") == 4) {
            found = true;
            EXPECT_EQ(rec.at("time"), 100);
        }
    EXPECT_TRUE(found) << stored.value.dump();
}

// Times in the second visit: the restored pile has 60 s left and returns at 61 s, while the fresh
// one, collected at 30 s, runs until 150 s. The count must stay at 1 at 61 s and reach 0 only
// after the last wait, at 151 s.
TEST_F(PickupTest, ReturningRestoredPileDoesNotUncountAnotherCollection) {
    auto* restored = Pickup<Money>("Money/Money_1");
    ASSERT_NE(restored, nullptr);
    Collect(restored);
    Seconds(60.0);
    Restart();
    restored = Pickup<Money>("Money/Money_1");  // 60 s left, from the save
    auto* fresh = Pickup<Money>("Money/Money_2");
    ASSERT_TRUE(restored && fresh);
    Seconds(30.0);
    Collect(fresh);
    EXPECT_EQ(gm->coinCollected, 1);
    Seconds(31.0);
    ASSERT_TRUE(restored->available());
    EXPECT_EQ(gm->coinCollected, 1);  // the fresh pile is still cooling down
    Seconds(90.0);
    EXPECT_EQ(gm->coinCollected, 0);
}

TEST_F(PickupTest, BadSavedCooldownsStartSane) {
    // The records are changed in the live manager while another scene is open, so they are in
    // place before the city builds its pickups. The manager is kept this time, so nothing is read
    // back from the store.
    ASSERT_TRUE(tw.LoadScene("Garage"));
    auto& data = UserDataManager::Instance()->_userData;
    // Emptied first, so that no earlier record with the same id competes with the ones added
    // below.
    data.nitros.clear();
    data.gems.clear();
    data.nitros.emplace_back(1, -40);     // negative: available
    data.nitros.emplace_back(99, 50);     // no such pickup: left alone
    data.gems.emplace_back(1, 1000000);  // longer than any collection could leave
    EnterCity();
    auto* nitro = Pickup<NitroItem>("Nitro/Nitro_1");
    auto* gem = Pickup<Money>("Gem/Gem_1");
    ASSERT_TRUE(nitro && gem);
    EXPECT_TRUE(nitro->available());
    EXPECT_FALSE(gem->available());
    // A stored time above the gem's full cooldown is cut to that cooldown, so 1000000 becomes 180
    // and the gem is back within 181 s.
    EXPECT_EQ(gem->currentTime, 180);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "cut to it"));
    Seconds(181.0);
    EXPECT_TRUE(gem->available());
}

// ---------------------------------------------------------------------------------------------

namespace {

// A bare city controller and a bike stand-in, for the letters of the word.
class BareCityTest : public ::testing::Test {
protected:
    void SetUp() override {
        Physics::ResetLayerCollisionMatrix();
        UserDataManager::Instance();
        city = GameObject::Create("GameManager");
        gm = city->AddComponent<GameManager>();
        GameObject* root = GameObject::Create("Motor");
        root->SetTag("Player");
        root->transform().SetPosition({0, 0, -50});
        playerCollider = GameObject::Create("Collider", root)->AddComponent<SphereCollider>();
        root->AddComponent<Rigidbody>()->SetUseGravity(false);
    }

    testing_support::DataTestWorld tw;
    GameObject* city = nullptr;
    GameManager* gm = nullptr;
    Collider* playerCollider = nullptr;
};

}  // namespace


namespace {

class LetterTest : public BareCityTest {
protected:
    void SetUp() override {
        BareCityTest::SetUp();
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
        // The spawner and its positions are ready before the first step, because the controller's
        // own start places letters too.
        gm->spawManager = spawns;
        for (int i = 0; i < 8; ++i) {
            GameObject* p = GameObject::Create("wordPos_" + std::to_string(i));
            p->transform().SetPosition({static_cast<float>(i) * 10.0f, 0, 0});
            spawns->wordPos.emplace_back(p);
        }
        // CurrentWord always reads entry 0, so the stored word index has to agree with it.
        PlayerPreb::SetWordNumber(0);
    }
    const Word& CurrentWord() { return GameDataManager::Instance()->letterData.words.at(0); }
    // Searches inactive objects too, so null means that no letter hangs at this position, not that
    // one is hidden. The index must be below the eight positions made in SetUp.
    ItemLetter* LetterAt(int i) {
        GameObject* p = spawns->wordPos[static_cast<size_t>(i)].Get();
        for (auto* l : p->GetComponentsInChildren<ItemLetter>(true)) return l;
        return nullptr;
    }
    SpawManager* spawns = nullptr;
};

}  // namespace

// Letter 1 is marked as collected and must be left out. Letter 2 holds an unknown value, which
// counts as not collected and is logged. Positions past the end of the word stay empty.
TEST_F(LetterTest, UncollectedLettersOfTheWordArePlacedAndShowTheirModel) {
    const Word& word = CurrentWord();
    ASSERT_GE(word.letter.size(), 3u);
    PlayerPreb::SetLetterPos(1, 1.0f);      // collected earlier
    PlayerPreb::SetLetterPos(2, 0.25f);     // not a value the game writes
    gm->SpawnLetterItem();
    tw.Step();
    ItemLetter* first = LetterAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->letterType, word.letter[0]);
    EXPECT_TRUE(first->model[static_cast<size_t>(word.letter[0])]->activeSelf());
    // A letter is made as a child of its position with no offset, so it stands exactly there.
    EXPECT_EQ(glm::length(first->transform().localPosition()), 0.0f);
    EXPECT_EQ(LetterAt(1), nullptr);
    EXPECT_NE(LetterAt(2), nullptr);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "LetterPos2"));
    for (size_t i = 3; i < word.letter.size(); ++i) EXPECT_NE(LetterAt(static_cast<int>(i)), nullptr);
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
    // One past the last word and one below the first: both ends of the valid range.
    for (int bad : {words, -1}) {
        PlayerPreb::SetWordNumber(bad);
        // Cleared in each round, so the warning must come from the index being tried and not from
        // the one before.
        tw.log().Clear();
        gm->SpawnLetterItem();
        EXPECT_EQ(FindObjectsOfType<ItemLetter>().size(), 0u);
        EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "is not in the word list"));
    }
    // Fewer positions than letters: the extra letters share a position instead of vanishing.
    PlayerPreb::SetWordNumber(0);
    const size_t letters = CurrentWord().letter.size();
    ASSERT_GE(letters, 2u);
    // With one position left, every letter from the second on lacks its own place. The count must
    // still equal the word's length, and the warning names position 1, the first one missing.
    spawns->wordPos.resize(1);
    gm->SpawnLetterItem();
    tw.Step();
    EXPECT_EQ(FindObjectsOfType<ItemLetter>().size(), letters);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "no letter position 1"));
}
