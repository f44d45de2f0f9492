// The girl encounter in "BigCity" with the game's content, stepped headless on the manual clock:
// her distance places her on the road near the bike, riding into her loads "UnlockGirl", whose
// popup unlocks her; girls that cannot be met are never placed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>
#include <string>

#include "bike/BikeComponent.h"
#include "bike/GirlCustom.h"
#include "bike/TorquixBikeControllerPro.h"
#include "city/GameManager.h"
#include "city/GirlSpawn.h"
#include "city/SpawManager.h"
#include "city/UIGamePlayManager.h"
#include "content/BigCityScene.h"
#include "content/CityData.h"
#include "content/Content.h"
#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/assets/Resources.h"
#include "platform/city/PathDrawer.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/Storage.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiDriver.h"
#include "screens/BtnGirl.h"
#include "screens/UIInstance.h"
#include "screens/UIUnlockGirl.h"
#include "support/DataTestWorld.h"

using namespace engine;

namespace {

// Shared setup for the girl encounter. The distance ridden is stored before the city loads, and
// placer is the object that finds a spot on the road and puts her there. After a scene change gm,
// bike and placer belong to the old city, so tests must fetch the new ones.
class GirlEncounterTest : public ::testing::Test {
protected:
    GirlEncounterTest() {
        RegisterAllContent();
        previousRoot_ = Resources::Root();
        Resources::SetRoot(MOTOMETRO_SOURCE_DATA_DIR);
        Screen::SetResolution(1280, 720);
    }
    // Puts back the process-wide resource root and screen size that the constructor changed.
    ~GirlEncounterTest() override {
        Resources::SetRoot(previousRoot_);
        Screen::SetResolution(1080, 1920);
    }
    // A returning rider with `km` ridden enters the city; waits for the bike.
    void EnterCity(float km) {
        UserDataManager::Instance()->SetUserKm(km);
        GameDataManager::Instance();
        PlayerPreb::SetFirstTimeOpenGame(1);
        ASSERT_TRUE(tw.LoadScene("BigCity"));
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        ASSERT_TRUE(tw.StepUntil([&] { return gm->player.Get() != nullptr; }, 30));
        bike = gm->player->gameObject();
        placer = gm->spawManager->girlPos.Get();
        ASSERT_NE(placer, nullptr);
    }
    void Seconds(double s) { tw.StepSeconds(s, 0.05); }
    UserDataManager& data() { return *UserDataManager::Instance(); }
    GirlCustom* CityGirl() { return placer->girl.Get(); }
    // How many records of girl `id` the stored save holds.
    int StoredGirlRecords(int id) {
        // Reads the saved text instead of the manager's memory, so a second record written by a
        // double claim would be counted. It gives -1 when there is no save, no valid JSON or no
        // list of girls, which cannot be mistaken for zero records. The parser is told not to
        // throw, and a failed parse is then not an object.
        auto raw = Saves().LoadRaw("user_data");
        if (!raw) return -1;
        const auto j = nlohmann::json::parse(*raw, nullptr, false);
        if (!j.is_object() || !j.contains("girls")) return -1;
        int n = 0;
        for (const auto& g : j["girls"]) n += g.value("id", -1) == id;
        return n;
    }
    // Distance on the ground plane only, since the road and the bike's pivot may differ in height.
    float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

    testing_support::DataTestWorld tw;
    GameManager* gm = nullptr;
    GameObject* bike = nullptr;
    GirlSpawn* placer = nullptr;

private:
    std::filesystem::path previousRoot_;
};

TEST_F(GirlEncounterTest, AtHerDistanceTheNextGirlWaitsOnTheRoadTenUnitsAwayFacingTheBikeWithAPath) {
    // Girl 1 (Mia) costs 3 km; the record already reaches it.
    EnterCity(3.05f);
    ASSERT_TRUE(tw.StepUntil([&] { return placer->placed(); }, 60 * 10));
    EXPECT_TRUE(placer->gameObject()->activeSelf());
    const Vector3 spot = placer->transform().position();
    // The spot was chosen around the bike's position at that moment and is compared with its
    // position now, hence the 0.6 tolerance.
    EXPECT_NEAR(Flat(spot, bike->transform().position()), 10.0f, 0.6f) << "the bike hardly moved meanwhile";
    RaycastHit hit;
    // The ray starts 2 above her and reaches 3 below. Buildings are in the mask on purpose: if she
    // stood on or just under one, it would be hit first and the layer check would fail.
    ASSERT_TRUE(Physics::Raycast(spot + Vector3(0, 2, 0), {0, -1, 0}, hit, 5.0f,
                                 LayerMask::Of(kCityRoadLayer) | LayerMask::Of(kCityBuildingLayer)));
    EXPECT_EQ(hit.collider->gameObject()->layer(), kCityRoadLayer);
    EXPECT_EQ(CityGirl()->dressedId(), 1);
    EXPECT_TRUE(CityGirl()->gameObject()->CompareTag("Girl"));
    // She turns to the rider, and the guide path leads to her.
    Seconds(0.2);
    Vector3 toBike = bike->transform().position() - spot;
    toBike.y = 0;
    // A dot product above 0.99 means she is turned to within about 8 degrees of the rider. The
    // height difference is removed first so that it cannot count as a wrong heading.
    EXPECT_GT(glm::dot(placer->transform().forward(), glm::normalize(toBike)), 0.99f);
    auto* path = bike->GetComponentInChildren<PathDrawer>(true);
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(path->drawing());
    EXPECT_EQ(path->destination.Get(), placer->gameObject());
    // The notice faded in, and out again two seconds after she was placed.
    CanvasGroup* noti = UIGamePlayManager::Instance()->noti.Get();
    EXPECT_GT(noti->alpha, 0.0f);
    Seconds(3.5);
    EXPECT_LT(noti->alpha, 0.05f);
}

// At 2.9 km only the distance is missing; at 5 km only ownership stands in the way. The owned case
// must stay last, because the unlock remains in the user data and would otherwise hide what the
// distance case is meant to show.
TEST_F(GirlEncounterTest, ShortOfHerDistanceOrAlreadyOwnedSheIsNotPlaced) {
    const struct {
        const char* name;
        float km;
        bool owned;
    } cases[] = {{"short of 3 km", 2.9f, false}, {"owned already", 5.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.owned) UserDataManager::Instance()->UnlockItem(ItemType::Girl, 1);
        EnterCity(c.km);
        Seconds(3.0);
        EXPECT_FALSE(placer->placed());
        EXPECT_FALSE(placer->gameObject()->activeSelf());
    }
}

TEST_F(GirlEncounterTest, RidingIntoHerLoadsTheUnlockSceneWhereTheFreeClaimUnlocksHerOnce) {
    EnterCity(3.05f);
    ASSERT_TRUE(tw.StepUntil([&] { return placer->placed(); }, 60 * 10));
    // The body jumps to her (the bike's ground snap works on the body's pose).
    const Vector3 to = placer->transform().position() + Vector3(0, 0.3f, 0);
    // Both the body and the transform are moved, so physics and the scene agree on where the bike
    // is when the contact is looked for.
    gm->player->bikeReferences.BikeRb->MovePosition(to);
    bike->transform().SetPosition(to);
    ASSERT_TRUE(tw.StepUntil([&] { return tw.world().activeSceneName() == "UnlockGirl"; }, 60 * 10));
    UIUnlockGirl* popup = UIInstance::Instance()->uIUnlockGirl.Get();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(tw.StepUntil([&] { return popup->gameObject()->activeInHierarchy(); }, 60 * 5));
    ASSERT_NE(popup->girl, nullptr);
    EXPECT_EQ(popup->girl->id, 1);
    // The progress has already moved on to girl 2 before any button is pressed, so leaving the
    // popup without claiming would not offer girl 1 again.
    EXPECT_EQ(PlayerPreb::GirlProcces(), 2) << "offered once, claimed or not";
    ASSERT_NE(UnlockGirlManager::Instance(), nullptr);
    EXPECT_EQ(UnlockGirlManager::Instance()->girl->dressedId(), 1) << "she stands on the stage";
    EXPECT_EQ(UiDriver::PlainTextOf("UIInstance/uIUnlockGirl/intro/txtNameIntro"), "Mia");
    EXPECT_EQ(UiDriver::PlainTextOf("UIInstance/uIUnlockGirl/intro/txtLevelIntro"), "2");
    Seconds(4.5);
    EXPECT_TRUE(UiDriver::IsActive("UIInstance/uIUnlockGirl/getGirl"));
    EXPECT_FALSE(UiDriver::IsActive("UIInstance/uIUnlockGirl/getGirl/btnAds")) << "the first girl is free";
    ASSERT_TRUE(UiDriver::Press("UIInstance/uIUnlockGirl/getGirl/btnClaim"));
    // The result is ignored because the button may already be gone or disabled; what matters is
    // the single stored record checked below.
    UiDriver::Press("UIInstance/uIUnlockGirl/getGirl/btnClaim");  // a double click
    EXPECT_NE(data().GetUserItemData(ItemType::Girl, 1), nullptr);
    EXPECT_EQ(data().GetCurrentItemUserUse(ItemType::Girl), 1);
    // Looks in the save itself, where a repeated unlock would leave two entries even if a lookup
    // by id still found just one.
    EXPECT_EQ(StoredGirlRecords(1), 1);
    ASSERT_TRUE(tw.StepUntil([&] { return tw.world().activeSceneName() == "BigCity"; }, 60 * 10));
    // Back in the city she rides on the back of the bike.
    ASSERT_TRUE(tw.StepUntil([&] { return GameManager::Instance() && GameManager::Instance()->player.Get(); }, 60));
    tw.StepFrames(2);
    auto* bc = GameManager::Instance()->player->GetComponent<BikeComponent>();
    ASSERT_NE(bc->girl.Get(), nullptr);
    EXPECT_TRUE(bc->girl->gameObject()->activeInHierarchy());
    EXPECT_EQ(bc->girl->dressedId(), 1);
}

// Calls the placer directly, one attempt at a time. Both distances are set to zero so the spot is
// the point under the bike, and each case then puts one box in a known place around it.
TEST_F(GirlEncounterTest, OneAttemptFollowsTheRayAndOverlapRules) {
    EnterCity(0.0f);
    // On an open street, straight above the bike, so the test decides what the ray meets.
    GameObject* street = BigCityLayout::Current()->gameObject()->FindChild("GirlSpawns/GirlSpawn_0");
    ASSERT_NE(street, nullptr);
    gm->player->bikeReferences.BikeRb->MovePosition(street->transform().position() + Vector3(0, 0.5f, 0));
    bike->transform().SetPosition(street->transform().position() + Vector3(0, 0.5f, 0));
    tw.StepFrames(1);
    placer->minSpawnDistance = placer->spawnRadius = 0.0f;
    // She is placed under the bike here: no ride into her.
    bike->GetComponent<BikeComponent>()->isLoad = true;
    const Vector3 at = bike->transform().position();
    RaycastHit road;
    // Finds the road point under the bike with the placer's own layer mask. The boxes are laid out
    // from this point, and a successful attempt must land within 0.01 of it.
    ASSERT_TRUE(Physics::Raycast(at + Vector3(0, 50, 0), {0, -1, 0}, road, 100.0f, placer->roadLayer));
    // A frame is stepped after each box is created, and again after it is destroyed, so that an
    // attempt meets its own case's box and not the one before.
    auto building = [&](const Vector3& centre, const Vector3& size) {
        GameObject* g = GameObject::Create("TestBuilding");
        g->SetLayer(kCityBuildingLayer);
        g->transform().SetPosition(centre);
        g->AddComponent<BoxCollider>()->SetSize(size);
        tw.StepFrames(1);
        return g;
    };
    // The walls are 0.5 wide, so adding 0.25 to the centre puts the near face at the stated
    // distance: a centre at 1.05 gives a face at 0.8, which blocks her, and one at 1.75 gives 1.5,
    // which does not. The last box lies 500 below, out of reach.
    const struct {
        const char* name;
        Vector3 centre, size;
        bool placed;
    } cases[] = {
        {"a roof above the road", road.point + Vector3(0, 20, 0), {4, 2, 4}, false},
        {"a wall 0.8 from the spot", road.point + Vector3(0.8f + 0.25f, 1, 0), {0.5f, 2, 0.5f}, false},
        {"a wall 1.5 from the spot", road.point + Vector3(1.5f + 0.25f, 1, 0), {0.5f, 2, 0.5f}, true},
        {"nothing in the way", {0, -500, 0}, {1, 1, 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* b = building(c.centre, c.size);
        // Switched off before each attempt so that a placement from an earlier case does not carry
        // over.
        placer->gameObject()->SetActive(false);
        EXPECT_EQ(placer->SpawnObjectOnRoad(), c.placed);
        if (c.placed) {
            EXPECT_LT(glm::length(placer->transform().position() - road.point), 0.01f);
        }
        Destroy(b);
        tw.StepFrames(1);
    }
    // A ray that meets nothing fails (above the sea, far off the city).
    gm->player->bikeReferences.BikeRb->MovePosition({5000, 0, 5000});
    bike->transform().SetPosition({5000, 0, 5000});
    EXPECT_FALSE(placer->SpawnObjectOnRoad());
}

// Each case spoils girl 1's catalogue entry in a different way. The list is a reference to the
// shared catalogue, so it is restored from the copy before every case and once more at the end.
TEST_F(GirlEncounterTest, AGirlThatCannotBeMetIsNeverPlacedAndHerBarNeverDividesByZero) {
    auto& girls = GameDataManager::Instance()->girlData.girl;
    const auto saved = girls;
    const struct {
        const char* name;
        std::function<void()> set;
        const char* logged;
    } cases[] = {
        {"a price of 0 km", [&] { girls[1].unlockPrice[0].unlockPrice = 0; }, "has no distance price"},
        {"a negative price", [&] { girls[1].unlockPrice[0].unlockPrice = -4; }, "has no distance price"},
        {"no price at all", [&] { girls[1].unlockPrice.clear(); }, "has no distance price"},
        {"an index beyond the list", [&] { girls.resize(1); }, "no girl 1 in the catalogue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        girls = saved;
        c.set();
        // Emptied for each case, so the warning found at the end cannot come from an earlier one.
        tw.log().Clear();
        // Fifty kilometres is far beyond her usual 3, so a missing placement is due to the broken
        // entry and not to the distance.
        EnterCity(50.0f);
        Seconds(3.0);
        EXPECT_FALSE(placer->placed());
        BtnGirl* button = UIGamePlayManager::Instance()->btnGirl.Get();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->nextDis, 0.0f);
        // Dividing by a zero price would give infinity or NaN, and neither compares equal to 0, so
        // this check catches both.
        EXPECT_EQ(button->fill->fillAmount(), 0.0f);
        // Asked directly, the placer refuses her too.
        gm->SpawnGirlPos();
        Seconds(2.0);
        EXPECT_FALSE(placer->placed());
        EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, c.logged)) << c.logged;
    }
    girls = saved;
}

}  // namespace
