// What the city's builder attaches, seen on the real "BigCity": the garage doors, the button
// clicks, the HUD leaving with a scene load, the police looks, the props' knock effects and the
// finish camera's follow point.
#include <gtest/gtest.h>

#include <string>

#include "base/GameStateManager.h"
#include "base/TriggerActiveRigid.h"
#include "bike/BikeSeams.h"
#include "bike/CameraFollowHelper.h"
#include "bike/Character.h"
#include "bike/RagdollActivator.h"
#include "bike/RagdollReference.h"
#include "platform/city/RoadGraph.h"
#include "platform/render/MeshRenderer.h"
#include "bike/SoundControl.h"
#include "bike/TorquixBikeControllerPro.h"
#include "city/GameManager.h"
#include "city/PoliceCarAI.h"
#include "city/UIGamePlayManager.h"
#include "city/WantedStars.h"
#include "content/BigCityScene.h"
#include "content/Content.h"
#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/anim/CameraRig.h"
#include "platform/anim/Timeline.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "screens/RideOverlays.h"
#include "platform/assets/Resources.h"
#include "platform/city/Minimap.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiDriver.h"
#include "screens/Buttons.h"
#include "screens/GaraInGame.h"
#include "screens/UIInstance.h"
#include "screens/UILoading.h"
#include "support/DataTestWorld.h"

using namespace engine;

namespace {

// Loads the real city for each test and keeps plain pointers to its manager, HUD, bike and layout.
// They are null until EnterCity has run, and they belong to the loaded scene, so a test that loads
// another scene must fetch them again before using them.
class CityWiringTest : public ::testing::Test {
protected:
    // The resource root and the screen size are shared by the whole process. The old root is kept
    // so that the destructor can put it back, together with the 1080x1920 size; otherwise later
    // tests would run with this fixture's settings.
    CityWiringTest() {
        RegisterAllContent();
        previousRoot_ = Resources::Root();
        Resources::SetRoot(MOTOMETRO_SOURCE_DATA_DIR);
        Screen::SetResolution(1280, 720);
    }
    ~CityWiringTest() override {
        Resources::SetRoot(previousRoot_);
        Screen::SetResolution(1080, 1920);
    }
    // The saved values are written before the load because the city acts on them as it starts: a
    // first-time flag of 1 means no cut scene, and the door number picks the spawn point.
    void EnterCity(int door = 0) {
        UserDataManager::Instance();
        GameDataManager::Instance();
        PlayerPreb::SetFirstTimeOpenGame(1);
        PlayerPreb::SetGaraChoose(door);
        PlayerPreb::SetShowUIRate(true);  // offered already: no rate popup freezing the ride
        // The one audio service, as the executable's start-up makes it.
        if (!SoundControl::Instance()) SoundControl::CreateService();
        ASSERT_TRUE(tw.LoadScene("BigCity"));
        gm = GameManager::Instance();
        hud = UIGamePlayManager::Instance();
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(hud, nullptr);
        // The bike is not there as soon as the scene is loaded, so the helper steps until the
        // manager has a player and only then takes the pointer.
        ASSERT_TRUE(tw.StepUntil([&] { return gm->player.Get() != nullptr; }, 30));
        bike = gm->player.Get();
        city = BigCityLayout::Current();
    }
    void Seconds(double s) { tw.StepSeconds(s, 0.05); }
    const std::string& Scene() { return tw.world().activeSceneName(); }
    // One-shot effects started on the audio service's pool so far.
    static int Shots() {
        // Adds up every source in the pool, so it does not matter which one played a sound. The
        // total also holds earlier effects, so callers compare a count taken before an action with
        // one taken after it.
        SoundControl* s = SoundControl::Instance();
        int n = 0;
        if (s)
            for (auto& src : s->sound_sources)
                if (AudioSource* a = src.Get()) n += a->oneShotsStarted();
        return n;
    }
    void PutBikeAt(const Vector3& p) { bike->transform().SetPosition(p); }

    testing_support::DataTestWorld tw;
    GameManager* gm = nullptr;
    UIGamePlayManager* hud = nullptr;
    TorquixBP_Pro::TorquixBikeControllerPro* bike = nullptr;
    BigCityLayout* city = nullptr;

private:
    std::filesystem::path previousRoot_;
};

}  // namespace

TEST_F(CityWiringTest, EveryDoorStandsClearOfItsSpawnPointAndANewRideStaysInTheCity) {
    EnterCity(0);
    ASSERT_EQ(city->doors.size(), city->garaPos.size());
    for (size_t i = 0; i < city->doors.size(); ++i) {
        SCOPED_TRACE("door " + std::to_string(i));
        GameObject* door = city->doors[i].Get();
        ASSERT_NE(door, nullptr);
        auto* gara = door->GetComponent<GaraInGame>();
        ASSERT_NE(gara, nullptr);
        // A door's id equals its index, and that number is what gets saved when the rider goes in.
        // The doors and garaPos lists must therefore stay in the same order, or the next ride
        // would start at the wrong garage.
        EXPECT_EQ(gara->id, static_cast<int>(i));
        auto* box = door->GetComponent<BoxCollider>();
        ASSERT_TRUE(box && box->isTrigger());
        // The bike (about 2 long) placed at the spawn point is wholly outside the trigger.
        const Vector3 d = city->garaPos[i]->transform().position() - door->transform().position();
        const Vector3 half = box->size() * 0.5f;
        // Clear on one axis is enough. For a box 6 wide on x, half is 3 and the limit is 3 + 2 =
        // 5: an offset of 5 on x passes, while 4.9 passes only if z is clear. The test works along
        // the world axes and ignores height.
        const bool inside = std::abs(d.x) < half.x + 2.0f && std::abs(d.z) < half.z + 2.0f;
        EXPECT_FALSE(inside) << "spawn offset " << d.x << ", " << d.z;
    }
    // Standing still for three seconds would show a door that fires at the spawn point: the scene
    // would change or a load would be running.
    Seconds(3.0);
    EXPECT_EQ(Scene(), "BigCity");
    EXPECT_FALSE(UILoading::Current()->isLoading());
}

TEST_F(CityWiringTest, RidingIntoAGarageDoorRemembersItAndTheNextRideStartsThere) {
    EnterCity(0);
    Seconds(1.0);
    GameObject* door = city->doors.at(2).Get();
    // Placing the bike at the door's own position puts it in the middle of the trigger, which
    // stands in for riding in.
    PutBikeAt(door->transform().position());
    ASSERT_TRUE(tw.StepUntil([&] { return Scene() == "Garage"; }, 600));
    EXPECT_EQ(PlayerPreb::GaraChoose(), 2);
    EXPECT_TRUE(tw.StepUntil([&] { return GameStateManager::CurrentState() == GameState::Main; }, 60));

    // The scene is loaded directly because EnterCity would write the door choice again and hide
    // what the garage door saved. The manager and the layout are fetched anew, since the earlier
    // ones went with the old scene.
    ASSERT_TRUE(tw.LoadScene("BigCity"));
    gm = GameManager::Instance();
    ASSERT_TRUE(tw.StepUntil([&] { return gm->player.Get() != nullptr; }, 30));
    city = BigCityLayout::Current();
    EXPECT_LT(glm::length(gm->player->transform().position() - city->garaPos.at(2)->transform().position()), 0.5f);
}

TEST_F(CityWiringTest, ADoorDoesNotTakeTheRiderOutOfAMission) {
    EnterCity(0);
    Seconds(1.0);
    UIInstance::Instance()->currentMission = MissionType::Shipper;
    // Door 1 is used because EnterCity saved door 0. A door that reacted would change the choice
    // to 1, so a value still at 0 shows that nothing was saved.
    PutBikeAt(city->doors.at(1)->transform().position());
    Seconds(1.0);
    EXPECT_EQ(PlayerPreb::GaraChoose(), 0);
    EXPECT_FALSE(UILoading::Current()->isLoading());
    UIInstance::Instance()->currentMission = MissionType::None;
}

TEST_F(CityWiringTest, ALoadFromTheCityTakesTheHudMinimapAndDragAreaAwayFirst) {
    EnterCity();
    Seconds(1.0);
    ASSERT_TRUE(hud->IsShown());
    ASSERT_TRUE(city->miniMap->gameObject()->activeInHierarchy());
    ASSERT_TRUE(hud->mobileDrag && hud->mobileDrag->activeInHierarchy());
    // Nothing is stepped between this call and the checks, so the HUD, the map and the drag area
    // must be hidden inside LoadScence itself, not by a later frame or by the old scene's
    // unloading. Each object's own switch is checked, so an inactive parent cannot make the test
    // pass.
    ASSERT_TRUE(UILoading::Current()->LoadScence("Garage"));
    EXPECT_FALSE(hud->gameUi->gameObject()->activeSelf());
    EXPECT_FALSE(city->miniMap->gameObject()->activeSelf());
    EXPECT_FALSE(hud->mobileDrag->activeSelf());
    EXPECT_TRUE(UILoading::Current()->gameObject()->activeSelf());
    // Waits for the loader to be idle as well as for the scene's name, so that the next load is
    // not asked for while this one is still finishing.
    ASSERT_TRUE(tw.StepUntil([&] { return Scene() == "Garage" && !UILoading::Current()->isLoading(); }, 600));
    // A load with no city HUD about (the garage) is no trouble.
    ASSERT_TRUE(UILoading::Current()->LoadScence("BigCity"));
    ASSERT_TRUE(tw.StepUntil([&] { return Scene() == "BigCity" && GameManager::Instance(); }, 600));
}

TEST_F(CityWiringTest, EveryButtonOfTheHudAndTheUiRootClicks) {
    EnterCity();
    Seconds(1.0);
    int buttons = 0;
    for (const char* root : {"UIInstance", "BigCity/Canvas"}) {
        GameObject* g = UiDriver::Find(root);
        ASSERT_NE(g, nullptr) << root;
        // Passing true takes in inactive objects too, so the buttons of closed popups and hidden
        // panels are checked along with the visible ones.
        for (Button* b : g->GetComponentsInChildren<Button>(true)) {
            ++buttons;
            EXPECT_NE(b->GetComponent<BtnSoundController>(), nullptr) << b->gameObject()->Path();
        }
    }
    EXPECT_GT(buttons, 100);
    ASSERT_NE(SoundControl::Instance(), nullptr);
    ASSERT_NE(SoundControl::Instance()->click, nullptr);
    // Exactly one more shot is expected per press. A button with its click wired twice would add
    // two, which a looser "more than before" check would let through.
    const int before = Shots();
    ASSERT_TRUE(UiDriver::Press("BigCity/Canvas/HUD/gameUi/btnPause"));
    tw.StepFrames(2);
    EXPECT_EQ(Shots(), before + 1);
    // Building the city again leaves one click per button.
    ASSERT_TRUE(UiDriver::Press("UIInstance/uIPause/buttons/btnSetting"));
    tw.StepFrames(2);
    EXPECT_EQ(Shots(), before + 2);
}

TEST_F(CityWiringTest, APoliceCarDrivesTheTrafficInCivilianLooksAndChasesInLivery) {
    EnterCity();
    // A police car may take a while to turn up in the traffic, so the wait allows 3600 steps of
    // 0.05 s, which is 180 s of riding.
    ASSERT_TRUE(tw.StepUntil([&] { return !PoliceCarAI::TrafficPoliceCars().empty(); }, 60 * 60, 0.05));
    PoliceCarAI* car = PoliceCarAI::TrafficPoliceCars().front();
    ASSERT_TRUE(car->normalModel && car->policeModel && car->wheelNormal && car->wheelPolice);
    // Gives the four switches as text: body first in capitals, then wheels in small letters.
    // "N-n-" means civilian body and wheels on, police ones off. The lambda holds car by
    // reference, so once car is pointed at the chaser below, it reports on that car.
    auto looks = [&] {
        return std::string(car->normalModel->activeSelf() ? "N" : "-") + (car->policeModel->activeSelf() ? "P" : "-") +
               (car->wheelNormal->activeSelf() ? "n" : "-") + (car->wheelPolice->activeSelf() ? "p" : "-");
    };
    EXPECT_EQ(looks(), "N-n-");
    // Offences in the first 10 s of a ride count nothing, so the test waits past that before it
    // reports ten, which is enough for one star.
    Seconds(10.5);
    for (int i = 0; i < 10; ++i) RideSeams::countOffence();
    ASSERT_EQ(PlayerPreb::WantedStars(), 1);
    // The star sends one of the traffic's police cars after the bike.
    PoliceCarAI* chaser = nullptr;
    // The car seen first need not be the one sent, so the whole list is searched on each step. If
    // several were chasing, the last one found would be kept, and any of them will do.
    ASSERT_TRUE(tw.StepUntil([&] {
        for (PoliceCarAI* c : PoliceCarAI::TrafficPoliceCars())
            if (c->policeOn) chaser = c;
        return chaser != nullptr;
    }, 60 * 20, 0.05));
    car = chaser;
    EXPECT_EQ(looks(), "-P-p");
    // The looks are read again without a step, so the change back to civilian must happen within
    // this call.
    car->DeactivePoliceCar();
    EXPECT_EQ(looks(), "N-n-");
}

TEST_F(CityWiringTest, AKnockedPropShowsItsEffectOnce) {
    EnterCity();
    GameObject* obstacles = city->gameObject()->FindChild("Obstacles");
    ASSERT_NE(obstacles, nullptr);
    auto zones = obstacles->GetComponentsInChildren<TriggerActiveRigid>(true);
    ASSERT_FALSE(zones.empty());
    for (TriggerActiveRigid* z : zones) {
        // Each zone must hold one effect and keep it switched off until the knock. This also makes
        // the index 0 used below valid.
        ASSERT_EQ(z->interactiveGameOjects.size(), 1u) << z->gameObject()->Path();
        EXPECT_FALSE(z->interactiveGameOjects[0]->activeSelf());
    }
    TriggerActiveRigid* zone = zones.front();
    GameObject* fx = zone->interactiveGameOjects[0].Get();
    // The knock is made by hand: the zone is armed first, then told of a collision in which only
    // the bike's rigidbody is filled in. This keeps the test free of steering and physics timing.
    zone->ActiveRigid(true);
    Collision hit;
    hit.rigidbody = bike->GetComponent<Rigidbody>();
    zone->OnPropCollision(hit);
    EXPECT_TRUE(fx->activeSelf());
    auto* puff = fx->GetComponent<ParticleSystem>();
    ASSERT_NE(puff, nullptr);
    // Showing the effect does not put particles in the air at once; it needs a few frames to emit
    // some.
    tw.StepFrames(3);
    EXPECT_GT(puff->particleCount(), 0);
    // The zone goes with the first knock; the puff stays with the prop and plays out.
    EXPECT_TRUE(fx->IsAlive());
    // After two seconds the effect must have stopped emitting, which tells a single puff from one
    // that loops for ever.
    Seconds(2.0);
    EXPECT_FALSE(puff->isEmitting());
}

TEST_F(CityWiringTest, TheFinishCameraWatchesAPointLevelWithTheBike) {
    EnterCity();
    auto helpers = FindObjectsOfType<CameraFollowHelper>();
    ASSERT_EQ(helpers.size(), 1u);
    CameraFollowHelper* follow = helpers.front();
    auto* view = hud->vitrualCamera->GetComponent<VirtualCamera>();
    ASSERT_NE(view, nullptr);
    // The finish camera looks at the helper object and not at the bike, so the helper has to keep
    // up with the bike, as the positions below check.
    EXPECT_EQ(view->LookAt.Get(), follow->gameObject());
    Seconds(1.0);
    // trafficPlayer is a hook that can be empty, so it is checked before it is called.
    ASSERT_TRUE(RideSeams::trafficPlayer);
    GameObject* player = RideSeams::trafficPlayer();
    ASSERT_NE(player, nullptr);
    const Vector3 p = follow->transform().position(), b = player->transform().position();
    EXPECT_NEAR(p.x, b.x, 0.01f);
    EXPECT_NEAR(p.z, b.z, 0.01f);
    // Height gets a looser limit than x and z: the point must be level with the bike to within
    // half a unit, not at exactly the same height.
    EXPECT_NEAR(p.y, b.y, 0.5f);
}

TEST_F(CityWiringTest, ACrashedBikeComesBackOnTheRoadFacingAlongItAndItsRiderFliesInTheRidersColours) {
    EnterCity();
    Seconds(1.0);
    auto* rider = bike->GetComponentInChildren<Character>(true);
    ASSERT_TRUE(rider && rider->shirtOn && rider->pantsOn);
    auto colour = [](GameObject* piece) { return piece->GetComponentInChildren<MeshRenderer>(true)->sharedMaterial->color; };
    // The colours are copied before the crash, so the comparison does not depend on what happens
    // to the rider's own pieces when the ragdoll takes over.
    const Color shirt = colour(rider->shirtOn.Get()), pants = colour(rider->pantsOn.Get());
    auto* ragdoll = bike->GetComponentInChildren<TorquixBP_Pro::RagdollActivator>(true);
    ASSERT_NE(ragdoll, nullptr);
    ragdoll->ForceActivateRagdoll();
    tw.StepFrames(2);
    GameObject* thrown = ragdoll->characterRagdollInstance();
    ASSERT_NE(thrown, nullptr);
    auto* refs = thrown->GetComponent<TorquixBP_Pro::RagdollReference>();
    ASSERT_TRUE(refs && refs->top && refs->legs);
    EXPECT_EQ(refs->top->color, shirt);
    EXPECT_EQ(refs->legs->color, pants);

    // Where the crash left it: on the pavement by garage 0, nose to the garage's wall.
    GameObject* door = city->doors.at(0).Get();
    // The bike is put off the road and turned by 90 degrees, so the reset has both a position and
    // a heading to correct.
    bike->transform().SetPositionAndRotation(door->transform().position() + Vector3(1.0f, -2.5f, 0.0f),
                                             Quat::Euler(0.0f, 90.0f, 0.0f));
    ragdoll->ResetBike();
    tw.StepFrames(3);
    const Vector3 at = bike->transform().position();
    const LanePoint lane = city->roadGraph->Nearest(at);
    ASSERT_TRUE(lane.valid());
    // The reset must leave the bike within half a unit of the nearest lane, not merely somewhere
    // on the road.
    EXPECT_LT(lane.offset, 0.5f);
    Vector3 forward = bike->transform().forward();
    forward.y = 0.0f;
    // Both directions have length 1, so the dot product is the cosine of the angle between them,
    // and 0.98 allows about 11 degrees. Height was removed from forward first, so a slope does not
    // count as a wrong heading. A bike facing against the lane would give about -1.
    EXPECT_GT(glm::dot(glm::normalize(forward), lane.direction), 0.98f);
}

TEST_F(CityWiringTest, TheFirstRidesCutSceneShowsTheBikeAndItsSponsorAndHerCardHerPortrait) {
    UserDataManager::Instance();
    GameDataManager::Instance();
    // EnterCity is not used here because it sets this flag to 1, and the cut scene plays only when
    // the city starts with 0.
    PlayerPreb::SetFirstTimeOpenGame(0);
    ASSERT_TRUE(tw.LoadScene("BigCity"));
    gm = GameManager::Instance();
    hud = UIGamePlayManager::Instance();
    city = BigCityLayout::Current();
    ASSERT_TRUE(tw.StepUntil([&] { return gm->player.Get() != nullptr; }, 30));
    ASSERT_TRUE(gm->timeline && gm->timeline->gameObject()->activeSelf());
    GameObject* sponsor = city->gameObject()->FindChild("Sponsor");
    ASSERT_NE(sponsor, nullptr);
    Camera* cam = city->camGame.Get();
    // Through the shot, from its middle to its end, the bike and the sponsor are in the picture.
    int framed = 0, shots = 0;
    // The timeline's object goes inactive when the cut scene ends. The limit of 1200 steps stops
    // the loop if it never does.
    while (gm->timeline->gameObject()->activeSelf() && shots < 60 * 20) {
        tw.Step();
        ++shots;
        if (gm->timeline->time() < 2.5 || gm->timeline->time() > 5.9) continue;
        EXPECT_TRUE(sponsor->activeInHierarchy());
        bool both = true;
        for (GameObject* g : {gm->player->gameObject(), sponsor}) {
            // Viewport coordinates run from 0 to 1 across the picture, and the limits leave a 5%
            // border: on a 1280x720 screen, 64 pixels at the sides and 36 at top and bottom. A
            // positive z means in front of the camera; without that check a point behind it could
            // pass. The 0.8 aims at the body and not at the ground.
            const Vector3 v = cam->WorldToViewportPoint(g->transform().position() + Vector3(0, 0.8f, 0));
            both = both && v.z > 0.0f && v.x > 0.05f && v.x < 0.95f && v.y > 0.05f && v.y < 0.95f;
        }
        framed += both ? 1 : 0;
    }
    EXPECT_GT(framed, 60) << "frames with both in the shot";
    ASSERT_TRUE(tw.StepUntil([&] { return hud->uiAfterCutScene->gameObject()->activeSelf(); }, 60 * 5));
    EXPECT_FALSE(sponsor->activeInHierarchy()) << "she leaves with the cut scene";
    auto* avatar = hud->uiAfterCutScene->avatar.Get();
    ASSERT_NE(avatar, nullptr);
    EXPECT_NE(avatar->sprite().id.find("sponsor_avatar_0"), std::string::npos) << avatar->sprite().id;
}

