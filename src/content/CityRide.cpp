/*
 * Turns a laid-out city into one that can be ridden. RegisterCityRide hands WireCity to the city
 * scene and fills the RideSeams callbacks through which the bike code reaches the city. WireCity
 * adds the GameManager, pickups, doors, zones and traffic hooks to the layout's objects, then
 * builds the HUD if the layout has a slot for it. The order matters: the HUD takes its minimap
 * from the GameManager, and the cooldown labels need the pickups to exist. Callbacks look up the
 * HUD, UI root and manager when they are called, so they answer with null, false or nothing while
 * no city is up.
 */
#include "content/CityRide.h"

#include <string>
#include <type_traits>

#include "base/GameStateManager.h"
#include "base/TriggerActiveRigid.h"
#include "base/UIAnim.h"
#include "bike/BikeSeams.h"
#include "bike/RagdollActivator.h"
#include "bike/CameraFollowHelper.h"
#include "bike/UiButton_TQX_Pro.h"
#include "city/CityZones.h"
#include "city/CollectItem.h"
#include "city/Door.h"
#include "city/GameManager.h"
#include "city/ItemLetter.h"
#include "city/MissionManager.h"
#include "city/PoliceCarAI.h"
#include "city/MissionPoint.h"
#include "city/ScreenFollow.h"
#include "screens/GaraInGame.h"
#include "bike/BikeComponent.h"
#include "city/GirlSpawn.h"
#include "platform/physics/PhysicsTypes.h"
#include "city/SpawManager.h"
#include "bike/GirlCustom.h"
#include "content/GirlModels.h"
#include "city/TouchInput.h"
#include "screens/BtnGirl.h"
#include "city/UIGamePlayManager.h"
#include "city/UISpeedDetail.h"
#include "city/WantedStars.h"
#include "content/BigCityScene.h"
#include "content/CityRideOffer.h"
#include "content/MissionLevels.h"
#include "content/ui/Gallery.h"
#include "content/ui/ScreenBuilders.h"
#include "content/ui/UIRootBuilder.h"
#include "content/ui/Theme.h"
#include "platform/anim/CameraRig.h"
#include "platform/anim/Timeline.h"
#include "platform/render/Camera.h"
#include "platform/city/Minimap.h"
#include "platform/city/PathDrawer.h"
#include "platform/city/RoadGraph.h"
#include "platform/city/TrafficSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Colliders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessing.h"
#include "platform/render/Primitives.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIParticleImage.h"
#include "platform/ui/UiFactory.h"
#include "screens/CurrencyManager.h"
#include "screens/RideOverlays.h"
#include "screens/UICarHeal.h"
#include "screens/UICrash.h"
#include "screens/UIInstance.h"
#include "screens/UILoading.h"
#include "screens/AchievementAnim.h"
#include "screens/Panels.h"
#include "screens/UISetting.h"
#include "data/GameDataManager.h"
#include "data/UserDataManager.h"
#include "platform/time/Time.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
namespace T = UiTheme;

namespace {

// Cooldowns of the city's pickups, in game seconds (editor values in the original).
constexpr int kMoneyCooldown = 120;
constexpr int kGemCooldown = 180;
constexpr int kNitroCooldown = 45;
constexpr int kRepairCooldown = 60;

// Reads the number after the last underscore: "Money_12" gives 12. A name with no underscore gives
// 0, and so does one where std::stoi throws, as for "Money_x" or a number too large for an int.
int IdOf(const GameObject* g) {
    const std::string& n = g->name();
    const auto us = n.rfind('_');
    try {
        return us == std::string::npos ? 0 : std::stoi(n.substr(us + 1));
    } catch (...) {
        return 0;
    }
}

// Adds a T to each child of the group and fills in its parts. Inside this function T is the pickup
// class and hides the file's T alias for UiTheme. New objects are made under the child, not under
// the group, so the list being walked does not change.
template <class T>
void Pickups(GameObject* group, CollectItemType type, int cooldown) {
    // A city without this kind of pickup has no such group, and nothing is added.
    if (!group) return;
    for (GameObject* g : group->children()) {
        auto* item = g->AddComponent<T>();
        item->collectItemType = type;
        item->id = IdOf(g);
        item->coutDownTime = cooldown;
        item->itemCol = g->GetComponent<engine::Collider>();
        // The model is found by its child name, "item"; a pickup without one keeps an empty item
        // reference.
        if (GameObject* model = g->FindChild("item")) item->item = model->GetComponent<engine::MeshRenderer>();
        auto* burst = GameObject::Create("particle", g)->AddComponent<engine::ParticleSystem>();
        // Neither started on awake nor looped, so the burst waits until it is played and then runs
        // once.
        burst->playOnAwake = false;
        burst->loop = false;
        item->particle = burst;
        // The branch is compiled for Money alone, so NitroItem and FixPoint need no cirlceGlow
        // field.
        if constexpr (std::is_same_v<T, Money>) {
            // A ring of sparkles rising round a pile that can be picked up.
            GameObject* glowObj = GameObject::Create("cirlceGlow", g);
            glowObj->transform().SetLocalPosition({0.0f, 0.2f, 0.0f});
            // Tips the emitter's cone by a quarter turn so that the sparkles go up instead of
            // along the ground.
            glowObj->transform().SetLocalRotation(engine::Quat::Euler(-90.0f, 0.0f, 0.0f));
            auto* glow = glowObj->AddComponent<engine::ParticleSystem>();
            glow->playOnAwake = false;
            glow->loop = true;
            // Gems share the Money class with the coin piles, so the type picks the colour: blue
            // for gems, gold for the rest.
            glow->startColor = type == CollectItemType::Gem ? Color{0.35f, 0.85f, 1.0f, 0.8f}
                                                             : Color{1.0f, 0.85f, 0.25f, 0.8f};
            glow->startSize = 0.35f;
            glow->startSpeed = 1.2f;
            glow->startLifetime = 1.2f;
            glow->coneAngle = 5.0f;
            glow->shapeRadius = 1.4f;
            // Six sparkles a second that live 1.2 seconds make about 7 alive at once, under the
            // cap of 12 set below. Raising the rate past 10 would run into that cap.
            glow->emissionRate = 6.0f;
            glow->maxParticles = 12;
            item->cirlceGlow = glow;
        }
    }
}

// A bike put back after a crash stands on the nearest lane of the street, heading along it,
// rather than where the crash left it (often on the pavement, nose to a wall). The ramp park
// and the gate ground are off the streets: there it stays where it is.
void PutBackOnRoad(GameObject* bike) {
    // How far from the bike a lane may lie and still be used, in world units.
    constexpr float kReach = 30.0f;
    BigCityLayout* city = BigCityLayout::Current();
    UIInstance* ui = UIInstance::Instance();
    if (!bike || !city || !city->roadGraph) return;
    // With no UI root the mission counts as None, so the bike is still moved to a lane.
    const MissionType mission = ui ? ui->currentMission : MissionType::None;
    if (mission == MissionType::MegaRamp || mission == MissionType::ZigZag) return;
    Vector3 heading = bike->transform().forward();
    // Only the heading over the ground counts. A bike standing on its nose has almost none left,
    // and normalising a zero vector would give NaN, hence the fallback to world +Z on the next
    // line.
    heading.y = 0.0f;
    if (glm::length(heading) < 1e-3f) heading = {0.0f, 0.0f, 1.0f};
    // The heading is passed along with the position so that the lane is matched by direction as
    // well as by distance.
    const engine::LanePoint at = city->roadGraph->NearestAligned(bike->transform().position(), glm::normalize(heading), kReach);
    // No lane within reach: the bike stays where it is.
    if (!at.valid()) return;
    Vector3 along = at.direction;
    // The lane's direction is flattened too, so the bike is set upright and not tilted along a
    // slope. A direction with no ground part cannot give a heading, and the bike is then left
    // alone.
    along.y = 0.0f;
    if (glm::length(along) < 1e-3f) return;
    bike->transform().SetPositionAndRotation(at.position, engine::Quat::LookRotation(glm::normalize(along)));
}

// The cooldown labels of the pickups, on the HUD over each pickup while it cools down; first
// under the HUD's main group, so every HUD control draws and takes presses over them.
void PickupTimes(GameObject* gameUi, GameObject* collectItems) {
    // Must run after Pickups, which adds the CollectItem components searched for here and sets the
    // times the labels start with.
    if (!gameUi || !collectItems) return;
    GameObject* layer = engine::UiFactory::Stretched("pickupTimes", gameUi);
    layer->transform().SetAsFirstSibling();
    // The true argument takes in pickups that are switched off at this moment, so they get a label
    // as well.
    for (CollectItem* item : collectItems->GetComponentsInChildren<CollectItem>(true)) {
        // Mission points derive from CollectItem and would be found by the search, but they get no
        // cooldown label.
        if (dynamic_cast<MissionPoint*>(item)) continue;
        GameObject* pill = engine::UiFactory::Node("gbTime_" + item->gameObject()->name(), layer, {150, 56});
        auto* bg = pill->AddComponent<engine::Image>();
        bg->SetSprite(T::RoundRect({150, 56}, 28));
        bg->color = Color(0.06f, 0.08f, 0.14f, 0.75f);
        // The pill and its text take no raycasts, so a label that drifts under a finger does not
        // swallow the touch.
        bg->raycastTarget = false;
        engine::Text* txt = T::Label("txtTime", pill, CollectItem::FormatTime(item->coutDownTime), {150, 56}, {0, 0},
                                     T::Size::kBody, T::Palette::kText);
        txt->raycastTarget = false;
        pill->AddComponent<ScreenFollow>()->target = item->gameObject();
        // Hidden until the pickup needs it; the two references below hand the pill and its text
        // over to the pickup.
        pill->SetActive(false);
        item->gbTime = pill;
        item->txtTime = txt;
    }
}

// ---- HUD -----------------------------------------------------------------------------------

GameObject* Node(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 size, Vector2 pos) {
    // A node pinned to a point of its parent, where {0, 0} is the bottom left and {1, 1} the top
    // right. The position is written last because it is an offset from that anchor: anchor {0, 1}
    // with {40, -40} lies 40 in from the left and 40 down from the top.
    GameObject* g = engine::UiFactory::Node(name, parent, size);
    T::Anchor(g, anchor);
    g->GetComponent<engine::RectTransform>()->anchoredPosition = pos;
    return g;
}

// Builds a round control that is held down, not clicked. A caller that has to mark the button as
// brake or nitro passes `swap` and gets its ChangeBtnImage back; the others leave it null.
UiButton_TQX_Pro* HoldButton(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pos,
                             const std::string& caption, ChangeBtnImage** swap = nullptr) {
    GameObject* g = Node(name, parent, anchor, {150, 150}, pos);
    auto* img = g->AddComponent<engine::Image>();
    // A corner radius of 75 on a side of 150 makes a full circle. The swap picture below uses 60,
    // so the shape itself changes with the picture.
    img->SetSprite(T::RoundRect({150, 150}, 75));
    img->color = Color{0.1f, 0.12f, 0.2f, 0.7f};
    T::Label("label", g, caption, {150, 150}, {0, 0}, T::Size::kButton);
    auto* change = g->AddComponent<ChangeBtnImage>();
    change->img = img;
    change->defaultImg = img->sprite();
    change->swapImg = T::RoundRect({150, 150}, 60);
    if (swap) *swap = change;
    return g->AddComponent<UiButton_TQX_Pro>();
}

// The backdrop is added before the caller's own children, so the card and its buttons draw over
// it.
GameObject* Popup(const std::string& name, GameObject* parent) {
    GameObject* p = ScreenBuilders::PanelNode(name, parent, NavigationType::Popup);
    T::Backdrop(p);
    return p;
}

// Builds the HUD under hudRoot and stores each part in a field of `hud`. Later children draw over
// earlier ones, so the order of the blocks is the drawing order: the ride controls first, then the
// effects, overlays and popups. gm->miniMap must be set before this runs.
void BuildHud(GameObject* hudRoot, UIGamePlayManager* hud, GameManager* gm) {
    GameObject* game = engine::UiFactory::Stretched("gameUi", hudRoot);
    hud->gameUi = game->AddComponent<engine::CanvasGroup>();

    // Hit points, top left.
    GameObject* heal = Node("uICarHeal", game, {0, 1}, {240, 80}, {40, -40});
    auto* carHeal = heal->AddComponent<UICarHeal>();
    // A green, orange or red badge with a wrench on it.
    carHeal->imghp = T::Icon("imghp", heal, "check", {64, 64}, {-60, 0});
    T::Icon("wrench", carHeal->imghp->gameObject(), "wrench", {40, 40}, {0, 0})->raycastTarget = false;
    carHeal->hp = T::Label("hp", heal, "100%", {140, 60}, {50, 0}, T::Size::kHeading);
    carHeal->hpGreen = T::Picture("tier_B", {64, 64});
    carHeal->hpYellow = T::Picture("tier_S+", {64, 64});
    carHeal->hpRed = T::Picture("tier_SS", {64, 64});
    // Green to match the "100%" the label starts with.
    carHeal->imghp->SetSprite(carHeal->hpGreen);
    hud->uICarHeal = carHeal;

    // The wanted meter under it.
    GameObject* meterObj = Node("wantedStars", game, {0, 1}, {400, 80}, {40, -130});
    auto* meter = meterObj->AddComponent<WantedStars>();
    meter->whiteStar = T::Picture("star", {64, 64});
    meter->redStar = T::Picture("tier_SS", {64, 64});
    for (int i = 0; i < WantedStars::kMaxStars; ++i) {
        // Each star is drawn twice at the same spot: a grey one that stays, and over it a filled
        // image that the meter reveals. The step is 70, so star 0 lies at -140 and star 2 at 0.
        T::Icon("starBack_" + std::to_string(i), meterObj, "star", {64, 64}, {-140.0f + i * 70.0f, 0}, T::Palette::kDisabled);
        engine::Image* s = T::Icon("star_" + std::to_string(i), meterObj, "star", {64, 64}, {-140.0f + i * 70.0f, 0});
        s->type = engine::Image::Type::Filled;
        // The meter starts empty, with just the grey stars showing.
        s->SetFillAmount(0.0f);
        meter->stars[static_cast<size_t>(i)] = s;
    }
    meter->warning = T::Label("warning", meterObj, "<color=red><b>WANTED!</b></color>", {400, 50}, {0, -60}, T::Size::kBody)->gameObject();
    // This banner and the next are children of the main group and not of the meter's node, so
    // their place does not depend on the meter in the corner.
    meter->wantedRect = T::Panel("wantedRect", game, {700, 160}, {0, 220}, T::Palette::kPanel);
    T::Label("text", meter->wantedRect->gameObject(), "<b>WANTED</b>", {700, 160}, {0, 0}, T::Size::kTitle, T::Palette::kGold);
    meter->wantedRect->gameObject()->SetActive(false);
    meter->wantedLv5Rect = T::Panel("wantedLv5Rect", game, {900, 180}, {0, 220}, T::Palette::kRed);
    T::Label("text", meter->wantedLv5Rect->gameObject(), "<b>MOST WANTED +3000</b>", {900, 180}, {0, 0}, T::Size::kTitle);
    meter->wantedLv5Rect->gameObject()->SetActive(false);
    hud->wantedStars = meter;

    // Speed and distance, top centre.
    GameObject* speedObj = Node("uISpeedDetail", game, {0.5f, 1}, {520, 170}, {0, -30});
    auto* speed = speedObj->AddComponent<UISpeedDetail>();
    speed->txtSpeed = T::Label("txtSpeed", speedObj, "0", {260, 90}, {-80, 30}, T::Size::kTitle);
    T::Label("unit", speedObj, "KM/H", {120, 40}, {110, 20}, T::Size::kSmall, T::Palette::kTextDim);
    // The distance row has a node of its own, so it can be hidden while the speed stays. The HUD
    // and the speed readout both keep a reference to it.
    GameObject* dis = Node("gbDis", speedObj, {0.5f, 0.5f}, {520, 70}, {0, -45});
    hud->uiDis = dis;
    speed->gbDis = dis;
    // T::Bar hands back the bar, and the part that grows is its child named "fill". Nothing checks
    // the lookup, so renaming that child in T::Bar would crash here and at the other bars in this
    // function.
    speed->fill = T::Bar("fill", dis, {420, 16}, {0, -18}, T::Palette::kGold)->gameObject()->FindChild("fill")->GetComponent<engine::Image>();
    speed->txtRecordDis = T::Label("txtRecordDis", dis, "0.00/5KM", {420, 40}, {0, 12}, T::Size::kSmall);
    hud->uISpeedDetail = speed;

    // The nitro bar over the right-hand buttons.
    engine::Image* nos = T::Bar("imgNos", game, {360, 20}, {0, 0}, T::Palette::kBlue);
    // The bar is made at {0, 0} and moved afterwards, because its offset has to be measured from
    // the new bottom right anchor. The buttons below follow the same two steps.
    T::Anchor(nos->gameObject(), {1, 0});
    nos->rectTransform()->anchoredPosition = {-240, 420};
    hud->imgNos = nos->gameObject()->FindChild("fill")->GetComponent<engine::Image>();

    // The six hold buttons of the input block, and the nitro button.
    auto& in = hud->bikeInput;
    // Steering sits at the bottom left, with the riding controls at the bottom right in two rows,
    // at heights 120 and 290.
    in.SteeringLeftButton = HoldButton("btnLeft", game, {0, 0}, {110, 120}, "<");
    in.SteeringRightButton = HoldButton("btnRight", game, {0, 0}, {290, 120}, ">");
    in.AccelerateButton = HoldButton("btnAccelerate", game, {1, 0}, {-110, 120}, "GO");
    ChangeBtnImage* brake = nullptr;
    in.ReverseButton = HoldButton("btnReverse", game, {1, 0}, {-290, 120}, "BRK", &brake);
    // Marks which control this picture swap belongs to; the flag is set here because HoldButton
    // builds the buttons alike.
    brake->brake = true;
    in.HandBrakeButton = HoldButton("btnHandBrake", game, {1, 0}, {-290, 290}, "DRIFT");
    in.WheelieButton = HoldButton("btnWheelie", game, {1, 0}, {-110, 290}, "UP");
    ChangeBtnImage* nitro = nullptr;
    // Nitro has no field in the input block, so the returned button is dropped and the control is
    // known by the nitro flag on its ChangeBtnImage.
    HoldButton("btnNitro", game, {1, 0}, {-470, 120}, "NOS", &nitro);
    nitro->nitro = true;

    // Respawn, repair and fine buttons, top right under the minimap.
    auto* respawn = T::Button("btnRespawn", game, {150, 70}, {0, 0}, "RESET", T::Palette::kBlue, T::Size::kSmall);
    T::Anchor(respawn->gameObject(), {1, 1});
    respawn->GetComponent<engine::RectTransform>()->anchoredPosition = {-110, -500};
    // The press looks the HUD up afresh instead of holding a pointer to it, so with no HUD alive
    // it does nothing. The other buttons of the ride screen work the same way.
    respawn->onClick.Add([] { if (auto* h = UIGamePlayManager::Instance()) h->Click_ReSpawnCar(); }, "Click_ReSpawnCar");
    auto* repair = T::Button("btnRepair", game, {150, 70}, {0, 0}, "REPAIR", T::Palette::kRed, T::Size::kSmall);
    T::Anchor(repair->gameObject(), {1, 1});
    repair->GetComponent<engine::RectTransform>()->anchoredPosition = {-280, -500};
    repair->onClick.Add([] { if (auto* h = UIGamePlayManager::Instance()) h->ClickRepairCar(); }, "ClickRepairCar");
    auto* fineBtn = T::Button("btnFine", game, {150, 70}, {0, 0}, "FINE", T::Palette::kGold, T::Size::kSmall);
    T::Anchor(fineBtn->gameObject(), {0, 1});
    fineBtn->GetComponent<engine::RectTransform>()->anchoredPosition = {540, -130};
    fineBtn->onClick.Add([] { if (auto* h = UIGamePlayManager::Instance()) h->OpenTrafficFine(); }, "OpenTrafficFine");
    auto* pause = T::Button("btnPause", game, {90, 90}, {0, 0}, "II", T::Palette::kPanelLight, T::Size::kButton);
    T::Anchor(pause->gameObject(), {0.5f, 1});
    pause->GetComponent<engine::RectTransform>()->anchoredPosition = {330, -60};
    pause->onClick.Add([] { if (auto* h = UIGamePlayManager::Instance()) h->ClickPause(); }, "ClickPause");
    hud->btnPause = pause->gameObject();
    hud->achievementAnim = ScreenBuilders::BuildAchievementBanner(game);
    auto* hunt = T::IconButton("btnDailyhunt", game, {220, 76}, {0, 0}, "trophy", "DAILY", T::Palette::kPurple);
    T::Anchor(hunt->gameObject(), {0, 1});
    // Under the shop button, in the left column.
    hunt->GetComponent<engine::RectTransform>()->anchoredPosition = {40, -320};
    hunt->onClick.Add([] { if (auto* h = UIGamePlayManager::Instance()) h->OpenDailyHunt(); }, "OpenDailyHunt");
    hud->btnDailyhunt = hunt->gameObject();
    // Starts hidden; the reference above lets the HUD show it later.
    hud->btnDailyhunt->SetActive(false);
    hud->btnGirl = ScreenBuilders::GirlButton(game, {0, 1}, {40, -420});
    hud->noti = ScreenBuilders::GirlNotice(game);

    // Coins and gems, free ride only.
    if (CurrencyManager* bar = ScreenBuilders::CurrencyBar(game, false)) {
        // Set only when the bar could be built; otherwise the field stays empty and code that uses
        // it has to allow for that.
        hud->currencyManager = bar->gameObject();
        // Under the city's minimap, which holds the top right corner.
        if (auto* rt = bar->GetComponent<engine::RectTransform>()) rt->anchoredPosition.y -= 360.0f;
        hud->currencyManager->SetActive(false);
    }

    // The drag area covers the screen behind the buttons.
    GameObject* drag = engine::UiFactory::Stretched("mobileDrag", hudRoot);
    // Made after the main group, so it would lie on top and take the presses meant for the
    // buttons. Moving it to the front of the child list puts it underneath.
    drag->transform().SetAsFirstSibling();
    hud->mobileDrag = drag;
    auto* touch = drag->AddComponent<TouchInput>();
    drag->AddComponent<UIMobileDrag>();
    // Clear, but it must catch the finger for the taps and the camera drag.
    drag->AddComponent<engine::Image>()->color = Color{0.0f, 0.0f, 0.0f, 0.0f};
    // Without a minimap the field stays empty, and the touch input works with none.
    if (engine::Minimap* m = gm->miniMap.Get()) touch->minimap = m->gameObject();

    // Speed lines and the coin burst.
    GameObject* lines = engine::UiFactory::Stretched("speedEffect", hudRoot);
    auto* speedLines = lines->AddComponent<engine::UIParticleImage>();
    speedLines->raycastTarget = false;
    speedLines->loop = true;
    speedLines->stretch = true;
    // No burst, just a steady stream: 40 streaks a second living 0.4 seconds make about 16 on
    // screen, and each travels 1400 x 0.4 = 560 units.
    speedLines->burst = 0;
    speedLines->rate = 40.0f;
    speedLines->emitRadius = 700.0f;
    speedLines->startSpeed = 1400.0f;
    speedLines->lifetime = 0.4f;
    speedLines->startSize = 6.0f;
    speedLines->endSize = 3.0f;
    speedLines->startColor = {1, 1, 1, 0.55f};
    speedLines->endColor = {1, 1, 1, 0.0f};
    hud->speedEffect = speedLines;
    GameObject* coinBurst = Node("parCoin", hudRoot, {0.5f, 0.5f}, {200, 200}, {0, 0});
    auto* coins = coinBurst->AddComponent<engine::UIParticleImage>();
    coins->raycastTarget = false;
    // The thirty coins are one payout: the reward hangs on the finish event below and not on the
    // single coins.
    coins->burst = 30;
    coins->startColor = T::Palette::kGold;
    coins->endColor = T::Palette::kGold;
    coins->startSize = 34.0f;
    coins->endSize = 24.0f;
    // The reward is paid when the last coin has landed.
    coins->onFinish.Subscribe(hud, &UIGamePlayManager::BonusCoin);
    hud->parCoin = coins;

    // A white flash for the time trial.
    engine::Image* flash = T::Backdrop(hudRoot, {1, 1, 1, 0.8f});
    flash->gameObject()->SetName("flash");
    flash->gameObject()->SetActive(false);
    hud->flash = flash->gameObject();

    // Overlays and popups.
    GameObject* cop = engine::UiFactory::Stretched("uiCopChase", hudRoot);
    auto* copChase = cop->AddComponent<UICopChase>();
    GameObject* light = engine::UiFactory::Stretched("copeChase", cop);
    copChase->copeChase = light;
    // The two halves are 960 wide and their centres lie 960 apart, so they meet in the middle
    // without a gap or an overlap.
    copChase->left = T::Panel("left", light, {960, 60}, {-480, 510}, {0.2f, 0.4f, 1.0f, 0.55f}, 0)->gameObject();
    copChase->right = T::Panel("right", light, {960, 60}, {480, 510}, {1.0f, 0.15f, 0.15f, 0.55f}, 0)->gameObject();
    light->SetActive(false);
    engine::Image* red = T::Backdrop(cop, {0.9f, 0.05f, 0.05f, 0.28f});
    red->gameObject()->SetName("lowHp");
    // The group sits on the red sheet itself, so its alpha can change without touching the blue
    // and red bars.
    copChase->lowHp = red->gameObject()->AddComponent<engine::CanvasGroup>();
    red->gameObject()->SetActive(false);
    hud->uiCopChase = copChase;

    GameObject* wastedObj = engine::UiFactory::Stretched("uIWasted", hudRoot);
    auto* wasted = wastedObj->AddComponent<UIWasted>();
    wasted->canvasGroup = wastedObj->AddComponent<engine::CanvasGroup>();
    // Clear as well as switched off below, so activating the object alone shows nothing until the
    // alpha is raised.
    wasted->canvasGroup->SetAlpha(0.0f);
    T::Backdrop(wastedObj, {0, 0, 0, 0.35f});
    T::Label("title", wastedObj, "<b>WASTED</b>", {1200, 220}, {0, 40}, 150, T::Palette::kRed);
    wastedObj->SetActive(false);
    hud->uIWasted = wasted;

    GameObject* crashObj = Popup("uICrash", hudRoot);
    auto* crash = crashObj->AddComponent<UICrash>();
    T::Panel("card", crashObj, {900, 560});
    T::Label("title", crashObj, "<b>YOUR BIKE IS BROKEN</b>", {860, 90}, {0, 190}, T::Size::kHeading);
    T::Label("mess", crashObj, "Repair it to ride on.", {860, 70}, {0, 100}, T::Size::kBody, T::Palette::kTextDim);
    // The price is read from the component once, when the HUD is built, so the label and the
    // charge come from the same field. Changing `coin` later would not change this label.
    auto* coinBtn = T::IconButton("btnCoin", crashObj, {360, 110}, {-200, -80}, "coin", std::to_string(crash->coin), T::Palette::kAccent);
    // A plain pointer is enough here: the button is a child of the object that carries the
    // component, so the two go away together.
    coinBtn->onClick.Add([crash] { crash->ClickCoin(); }, "ClickCoin");
    auto* adsBtn = T::IconButton("btnAds", crashObj, {360, 110}, {200, -80}, "video", "FREE", T::Palette::kPurple);
    adsBtn->onClick.Add([crash] { crash->ClickAds(); }, "ClickAds");
    auto* x = T::Button("btnX", crashObj, {90, 90}, {400, 230}, "X", T::Palette::kPanelLight);
    x->onClick.Add([crash] { crash->ClickX(); }, "ClickX");
    hud->uICrash = crash;

    GameObject* fineObj = Popup("uITrafficFine", hudRoot);
    auto* fine = fineObj->AddComponent<UITrafficFine>();
    T::Panel("card", fineObj, {900, 560});
    T::Label("title", fineObj, "<b>TRAFFIC FINE</b>", {860, 90}, {0, 190}, T::Size::kHeading, T::Palette::kGold);
    T::Label("mess", fineObj, "Pay the fine: the police let you go and your bike is repaired.", {820, 110}, {0, 90},
             T::Size::kBody, T::Palette::kTextDim);
    // As in the crash popup, the price on the button is taken from the component at build time.
    auto* payBtn = T::IconButton("btnCoin", fineObj, {360, 110}, {-200, -100}, "coin", std::to_string(fine->coin), T::Palette::kAccent);
    payBtn->onClick.Add([fine] { fine->ClickCoin(); }, "ClickCoin");
    auto* videoBtn = T::IconButton("btnAds", fineObj, {360, 110}, {200, -100}, "video", "FREE", T::Palette::kPurple);
    videoBtn->onClick.Add([fine] { fine->ClickAds(); }, "ClickAds");
    auto* fineX = T::Button("btnX", fineObj, {90, 90}, {400, 230}, "X", T::Palette::kPanelLight);
    fineX->onClick.Add([fine] { fine->ClickX(); }, "ClickX");
    // The component keeps its close button, so it can show or hide it by itself.
    fine->btnX = fineX->gameObject();
    hud->uITrafficFine = fine;

    // Made with PanelNode and not Popup, so no backdrop is added and the ride stays in view behind
    // the card.
    GameObject* interObj = ScreenBuilders::PanelNode("uIShowInterInCity", hudRoot, NavigationType::Popup);
    auto* inter = interObj->AddComponent<UIShowInterInCity>();
    T::Panel("card", interObj, {620, 260}, {0, 300});
    T::Label("mess", interObj, "A short break in", {600, 60}, {0, 360}, T::Size::kBody, T::Palette::kTextDim);
    inter->txtTime = T::Label("txtTime", interObj, "5", {200, 110}, {0, 280}, T::Size::kTitle, T::Palette::kGold);
    inter->fill = T::Bar("fill", interObj, {500, 18}, {0, 205}, T::Palette::kGold)->gameObject()->FindChild("fill")->GetComponent<engine::Image>();
    hud->uIShowInterInCity = inter;

    // A stretched node and no popup, which is why the gallery shots have to switch this card off
    // themselves.
    GameObject* cardObj = engine::UiFactory::Stretched("uiAfterCutScene", hudRoot);
    auto* card = cardObj->AddComponent<UIAfterCutScene>();
    T::Panel("box", cardObj, {1500, 300}, {0, -330});
    card->avatar = T::Icon("avatar", cardObj, "circle", {220, 220}, {-600, -330});
    card->txtName = T::Label("txtName", cardObj, "", {600, 60}, {-150, -220}, T::Size::kHeading, T::Palette::kAccent,
                             engine::TextAnchor::MiddleLeft);
    card->mess = T::Label("txtMess", cardObj, "", {1080, 160}, {100, -330}, T::Size::kBody, T::Palette::kText,
                          engine::TextAnchor::UpperLeft)->gameObject();
    card->txtMess = card->mess->GetComponent<engine::Text>();
    auto* next = T::Button("story", cardObj, {260, 90}, {590, -440}, "NEXT", T::Palette::kAccent);
    next->onClick.Add([card] { card->Click(); }, "Click");
    card->story = next->gameObject();
    // Lies on the same spot as the NEXT button and calls the same Click, so the two differ in look
    // alone and should not show together.
    auto* go = T::Button("newArena", cardObj, {260, 90}, {590, -440}, "LET'S GO", T::Palette::kGreen);
    go->onClick.Add([card] { card->Click(); }, "Click");
    card->newArena = go->gameObject();
    card->miniGame = T::Label("miniGame", cardObj, "<b>MINI GAME</b>", {500, 80}, {0, 300}, T::Size::kTitle)->gameObject();
    card->miniGame->SetActive(false);
    // The portraits of the sponsor who speaks on each card.
    card->storyAvatar = T::Picture("sponsor_avatar_0", {220, 220});
    card->newArenaAvatar = T::Picture("sponsor_avatar_1", {220, 220});
    card->policeAvatar = T::Picture("sponsor_avatar_2", {220, 220});
    // These take a picture by name without a size, unlike the three portraits above.
    card->robberAvatar = T::Picture("mask");
    card->shipperAvatar = T::Picture("box");
    card->radaAvatar = T::Picture("clock");
    card->rampAvatar = T::Picture("ramp");
    card->zigzagAvatar = T::Picture("zigzag");
    cardObj->SetActive(false);
    hud->uiAfterCutScene = card;

    // These three add to the HUD made above. They come last under hudRoot, so what they put there
    // draws over the earlier blocks.
    ScreenBuilders::BuildMissionHud(hudRoot, *hud);
    ScreenBuilders::BuildHudGifts(hudRoot, game, *hud);
    CityRideOffer::BuildHud(hudRoot, game, hud);
}

// The girl placer: the girl model (dressed when placed) with her trigger tagged "Girl".
GirlSpawn* BuildGirlPlacer(GameObject* at) {
    // Works on the placer's own object and returns the component, which WireCity stores in the
    // spawn manager.
    auto* placer = at->AddComponent<GirlSpawn>();
    placer->roadLayer = engine::LayerMask::Of(kCityRoadLayer);
    placer->buildingLayer = engine::LayerMask::Of(kCityBuildingLayer);
    GirlCustom* girl = BuildStandingGirl(at, "girl");
    girl->isNotLoad = true;
    girl->gameObject()->SetTag("Girl");
    auto* trigger = girl->gameObject()->AddComponent<engine::BoxCollider>();
    // Two units high and centred one unit up, so the box runs from the girl's feet at 0 to a
    // height of 2. It is a trigger: the bike passes through and is not stopped.
    trigger->SetSize({2.0f, 2.0f, 2.0f});
    trigger->SetCenter({0.0f, 1.0f, 0.0f});
    trigger->SetIsTrigger(true);
    placer->girl = girl;
    return placer;
}

// Called by the city scene with its finished layout. It first adds the game's components to the
// objects the layout already holds, then hands the layout's references to the GameManager, and
// builds the HUD last. Parts missing from the layout are skipped, some with a warning, so an
// incomplete city still starts.
void WireCity(BigCityLayout& layout) {
    GameObject* root = layout.gameObject();
    // As every scene of the game: the state manager (the first one stays) and the UI root.
    GameObject::Create("GameStateManager")->AddComponent<GameStateManager>();
    BuildUIRoot();
    // Made under the city's root, unlike the state manager above, so it belongs to the city and
    // goes away with it.
    GameObject* cityObj = GameObject::Create("GameManager", root);
    auto* gm = cityObj->AddComponent<GameManager>();

    if (GameObject* s = layout.spawManager.Get()) {
        auto* spawns = s->AddComponent<SpawManager>();
        // Empty entries are copied as well, so an index means the same garage in both lists.
        for (auto& g : layout.garaPos) spawns->garaPos.emplace_back(g.Get());
        for (auto& w : layout.wordPos) spawns->wordPos.emplace_back(w.Get());
        gm->spawManager = spawns;
        if (GameObject* g = layout.girlPos.Get()) spawns->girlPos = BuildGirlPlacer(g);
    }
    gm->collectItems = layout.collectItems;
    if (GameObject* items = layout.collectItems.Get()) {
        // Coin piles and gems use the same class and differ by type and cooldown. The group names
        // have to match the children of the collectItems object; a wrong name gives null and the
        // group stays without pickups.
        Pickups<Money>(items->FindChild("Money"), CollectItemType::MoutainMoney, kMoneyCooldown);
        Pickups<Money>(items->FindChild("Gem"), CollectItemType::Gem, kGemCooldown);
        Pickups<NitroItem>(items->FindChild("Nitro"), CollectItemType::Nitro, kNitroCooldown);
        Pickups<FixPoint>(items->FindChild("FixPoint"), CollectItemType::FixCar, kRepairCooldown);
    }
    // Done before the cooldown labels are made, so that PickupTimes can tell the mission points
    // apart and pass over them.
    CityRideOffer::WireMissionPoints(layout);
    for (size_t i = 0; i < layout.doors.size(); ++i)
        if (GameObject* doorObj = layout.doors[i].Get()) {
            // The door's spawn point is the one of the same index.
            doorObj->AddComponent<GaraInGame>()->id = static_cast<int>(i);
            auto* door = doorObj->AddComponent<Door>();
            if (GameObject* panel = doorObj->FindChild("door")) {
                door->door = panel;
                // The panel's world height at this moment is kept as the door's reference height,
                // so this has to be read before the door moves.
                door->moveY = panel->transform().position().y;
            }
        }
    // The sponsor of the first ride (MIYUKI, in her black racing suit): the first-visit cut
    // scene shows her beside the bike at garage 0, where that ride starts.
    if (!layout.garaPos.empty())
        if (GameObject* spot = layout.garaPos[0].Get()) {
            GirlCustom* sponsor = BuildStandingGirl(root, "Sponsor");
            sponsor->isNotLoad = true;
            // Each part of the look pairs a model name with the name of its texture. The hair
            // comes from one girl's set, the clothes and shoes from another's.
            Girl look;
            look.hair = {"girl_2_hair", "girl_2_hair_tex"};
            look.set = {"girl_4_set", "girl_4_set_tex"};
            look.shoes = {"girl_4_shoes", "girl_4_shoes_tex"};
            sponsor->Custom(look);
            const engine::Transform& at = spot->transform();
            // The offset is in the garage spot's own frame, 1.5 to its side and 1.8 ahead, so she
            // stands in the same place beside the bike whichever way the garage faces. Another 20
            // degrees about the up axis turn her a little from the bike's heading.
            sponsor->transform().SetPositionAndRotation(at.TransformPoint({1.5f, 0.0f, 1.8f}),
                                                        at.rotation() * engine::Quat::Euler(0.0f, 20.0f, 0.0f));
            // She stays hidden until something switches her on.
            sponsor->gameObject()->SetActive(false);
        }
    // The zones are found by their path under the root; a city without one simply has no such
    // zone.
    if (GameObject* z = root->FindChild("Zones/CutSceneZone")) z->AddComponent<CutSceneZone>();
    if (GameObject* z = root->FindChild("Zones/DeathZone")) z->AddComponent<DeathZone>();

    // The city's traffic waits, switched off, until the bike is placed; police cars learn to
    // chase the first time the traffic sends them out.
    if (engine::TrafficSystem* traffic = layout.traffic.Get()) {
        // Runs each time the traffic switches a car on. The same car can come back many times, so
        // the PoliceCarAI test lets it through just once; a second component would drive the car
        // twice.
        traffic->onVehicleEnabled.Subscribe(gm, [](GameObject* car) {
            if (!car || !car->CompareTag("Police") || car->GetComponent<PoliceCarAI>()) return;
            auto* ai = car->AddComponent<PoliceCarAI>();
            ai->normalModel = car->FindChild("normalModel");
            ai->policeModel = car->FindChild("policeModel");
            ai->wheelNormal = car->FindChild("wheelNormal");
            ai->wheelPolice = car->FindChild("wheelPolice");
        });
        // The manager keeps the traffic's object and not the component; the trafficPlayer callback
        // below fetches the component from it again.
        gm->trafficComponent = traffic->gameObject();
    }

    gm->onBikePlaced.Subscribe(gm, [](GameObject* bike) {
        // The layout in force at the time of the call is used, not the one captured when the city
        // was wired.
        if (BigCityLayout* l = BigCityLayout::Current()) l->bike = bike;
        if (auto* ragdoll = bike ? bike->GetComponentInChildren<TorquixBP_Pro::RagdollActivator>(true) : nullptr) {
            // The callback holds a Ref and not a plain pointer, as it may fire long after this. If
            // the bike is gone by then, PutBackOnRoad gets null and returns.
            engine::Ref<GameObject> ref(bike);
            ragdoll->onBikeReEnabled.Add([ref] { PutBackOnRoad(ref.Get()); }, "PutBackOnRoad");
        }
        // The companion rides along on the back.
        if (auto* bc = bike ? bike->GetComponent<BikeComponent>() : nullptr)
            if (GirlCustom* girl = bc->girl.Get()) girl->gameObject()->SetActive(true);
    });
    // From here the layout's references are passed on, so the game code can go through the manager
    // and need not know the layout.
    gm->camGame = layout.camGame;
    // The city camera shows whichever of the bike's rig cameras is live.
    if (engine::Camera* cam = layout.camGame.Get())
        if (!cam->GetComponent<engine::CameraBrain>()) cam->gameObject()->AddComponent<engine::CameraBrain>();
    gm->volume = layout.volume;
    // BuildHud reads this field for the touch input, so the line has to stay ahead of that call.
    gm->miniMap = layout.miniMap;
    gm->timeline = layout.timeline;
    gm->playableDemoCar = layout.playableDemoCar;
    gm->playableDock = layout.playableDock;
    gm->playableWanted = layout.playableWanted;
    for (auto& m : layout.suggestMission) gm->suggestMission.emplace_back(m.Get());
    // A missing camera is no reason to stop: the manager's field stays empty and the log says so.
    if (auto it = layout.cameras.find("virtualCamera"); it != layout.cameras.end()) gm->virtualCamera = it->second;
    else engine::Debug::LogWarning("CityRide: the city has no virtualCamera; cut scenes play without it");
    if (engine::PlayableDirector* t = layout.timeline.Get())
        t->endSignal.Subscribe(gm, &GameManager::CutSceneDone);

    // Comes before the HUD check, so the missions are wired even in a city that has no HUD slot.
    WireMissions(root);

    GameObject* hudRoot = layout.hudSlot.Get();
    if (!hudRoot) {
        engine::Debug::LogWarning("CityRide: the city has no HUD slot; riding without a HUD");
        // Leaving here also skips the cooldown labels, the mission timer, the three cameras below
        // and the button sounds.
        return;
    }
    auto* hud = hudRoot->AddComponent<UIGamePlayManager>();
    BuildHud(hudRoot, hud, gm);
    // Needs the main group from BuildHud and the pickups from further up; if either is missing it
    // makes no labels.
    PickupTimes(hud->gameUi.Get() ? hud->gameUi->gameObject() : nullptr, layout.collectItems.Get());
    BuildMissionTimer(hud);
    // These strings are keys into the layout's camera map. "vitrualCamera" is a different entry
    // from the "virtualCamera" used for the cut scenes above, so correcting the spelling here
    // would pick the wrong camera.
    for (const char* cam : {"vitrualCamera", "dockCam", "policeCam"}) {
        auto it = layout.cameras.find(cam);
        if (it == layout.cameras.end()) {
            engine::Debug::LogWarning(std::string("CityRide: the city has no ") + cam + " camera");
            continue;
        }
        if (std::string(cam) == "vitrualCamera") {
            hud->vitrualCamera = it->second;
            // The finish camera watches a point that keeps level with the bike, so the last jump
            // stays in the shot without the camera bobbing with every bump.
            auto* follow = GameObject::Create("CameraFollowHelper", root)->AddComponent<CameraFollowHelper>();
            if (GameObject* v = it->second.Get())
                if (auto* view = v->GetComponent<engine::VirtualCamera>()) view->LookAt = follow->gameObject();
        }
        else if (std::string(cam) == "dockCam") hud->dockCam = it->second;
        else hud->policeCam = it->second;
    }
    // Runs at the end so that the buttons built above are already under the Canvas when it goes
    // through them.
    ScreenBuilders::AttachButtonSounds(root->FindChild("Canvas"));
}

// Builder for the letter pickup, registered under ItemLetter::kTemplate. It returns the root with
// its trigger, its models and its burst in place.
GameObject* LetterTemplate(GameObject* parent) {
    GameObject* root = GameObject::Create("ItemLetter", parent);
    auto* letter = root->AddComponent<ItemLetter>();
    auto* trigger = root->AddComponent<engine::SphereCollider>();
    // Centred 1.2 up with a radius of 1.6, the sphere reaches from 0.4 below the letter's base to
    // 2.8 above it, so a bike on the ground cannot pass beneath it.
    trigger->SetRadius(1.6f);
    trigger->SetCenter({0, 1.2f, 0});
    trigger->SetIsTrigger(true);
    // One flat cube for each slot of the model array, all on the same spot and all switched off,
    // so that one can be shown at a time. The green share grows with the index, 0.55 for slot 0
    // and 0.70 for slot 10, which gives each slot its own shade.
    for (size_t i = 0; i < letter->model.size(); ++i) {
        GameObject* m = engine::Primitives::Create(engine::PrimitiveType::Cube, "model_" + std::to_string(i), root,
                                                   {1.0f, 0.55f + 0.015f * static_cast<float>(i), 0.1f, 1.0f});
        m->transform().SetLocalPosition({0, 1.2f, 0});
        m->transform().SetLocalScale({1.2f, 1.2f, 0.3f});
        m->SetActive(false);
        letter->model[i] = m;
    }
    auto* burst = GameObject::Create("particle", root)->AddComponent<engine::ParticleSystem>();
    burst->playOnAwake = false;
    burst->loop = false;
    letter->particle = burst;
    return root;
}


// The bike's calls into the city, answered by whatever of it is alive at the time.
void InstallRideSeams() {
    using S = RideSeams;
    // Each callback finds its target when it is called, so they can be installed before a city
    // exists. Without a UI root the answer is None, the same as riding without a mission.
    S::currentMission = [] {
        UIInstance* ui = UIInstance::Instance();
        return ui ? ui->currentMission : MissionType::None;
    };
    // Gives out the address of the live flag, so the caller can change it as well as read it. The
    // pointer is good only while the UIInstance lives and should not be kept.
    S::stopBreakCar = []() -> bool* {
        UIInstance* ui = UIInstance::Instance();
        return ui ? &ui->stopBreakCar : nullptr;
    };
    // Also an address inside a live component, here the speed readout; null when there is no HUD
    // or it has no readout.
    S::hudTotalDistance = []() -> float* {
        UIGamePlayManager* hud = UIGamePlayManager::Instance();
        UISpeedDetail* speed = hud ? hud->uISpeedDetail.Get() : nullptr;
        return speed ? &speed->totalDistance : nullptr;
    };
    // The result tells the bike whether there was a badge to show the value on. The callbacks
    // below that return a bool follow the same rule: false means nobody was there to act.
    S::showHP = [](int hp) {
        UIGamePlayManager* hud = UIGamePlayManager::Instance();
        UICarHeal* heal = hud ? hud->uICarHeal.Get() : nullptr;
        if (heal) heal->showHP(static_cast<float>(hp));
        return heal != nullptr;
    };
    S::lowHpOverlay = [] {
        UIGamePlayManager* hud = UIGamePlayManager::Instance();
        UICopChase* chase = hud ? hud->uiCopChase.Get() : nullptr;
        if (chase) chase->Init(UIFeeling::LowHP);
        return chase != nullptr;
    };
    // The UI root is checked first, so a ride without one reports false and no mission result is
    // recorded.
    S::failCarBroke = [] {
        if (!UIInstance::Instance()) return false;
        MissionResults::Fail(LoseReason::CarBroke);
        return true;
    };
    S::trafficFine = [] {
        UIGamePlayManager* hud = UIGamePlayManager::Instance();
        UITrafficFine* fine = hud ? hud->uITrafficFine.Get() : nullptr;
        if (fine) fine->Init();
        return fine != nullptr;
    };
    S::crashPopup = [] {
        UIGamePlayManager* hud = UIGamePlayManager::Instance();
        UICrash* crash = hud ? hud->uICrash.Get() : nullptr;
        if (crash) crash->Init();
        return crash != nullptr;
    };
    S::wastedScreen = [] {
        UIGamePlayManager* hud = UIGamePlayManager::Instance();
        UIWasted* wasted = hud ? hud->uIWasted.Get() : nullptr;
        if (wasted) wasted->Init();
        return wasted != nullptr;
    };
    // Has no result: with no meter the offence is simply not counted.
    S::countOffence = [] {
        UIGamePlayManager* hud = UIGamePlayManager::Instance();
        if (WantedStars* meter = hud ? hud->wantedStars.Get() : nullptr) meter->CaculateStar();
    };
    S::colorAdjustments = [](bool on) {
        GameManager* gm = GameManager::Instance();
        // The colour effect can be missing while the manager is there, so both are tested before
        // it is switched.
        if (!gm || !gm->colorAdjustments) return false;
        gm->colorAdjustments->active = on;
        return true;
    };
    S::cityVirtualCamera = []() -> GameObject* {
        GameManager* gm = GameManager::Instance();
        return gm ? gm->virtualCamera.Get() : nullptr;
    };
    S::loadScene = [](const std::string& scene) {
        // With no loading screen present the request is dropped and the scene stays as it is.
        if (UILoading* loading = UILoading::Current()) loading->LoadScence(scene);
    };
    S::drawPath = [](GameObject* bike, GameObject* target) {
        // Both ends are needed; if one is missing, a path already drawn is left as it was.
        if (!bike || !target) return;
        auto* drawer = bike->GetComponent<engine::PathDrawer>();
        // The drawer is added at the first path and reused afterwards, so a bike carries at most
        // one from here.
        if (!drawer) drawer = bike->AddComponent<engine::PathDrawer>();
        // The graph is set on each call, ahead of DrawPath, so that a drawer just added has its
        // roads before it looks for a way.
        if (BigCityLayout* layout = BigCityLayout::Current()) drawer->SetRoadGraph(layout->roadGraph.get());
        drawer->DrawPath(&target->transform());
    };
    S::stopPath = [](GameObject* bike) {
        // A bike that never had a path has no drawer, and there is nothing to stop.
        if (auto* drawer = bike ? bike->GetComponent<engine::PathDrawer>() : nullptr) drawer->StopPath();
    };
    // Follows the chain from manager to traffic object to component to player; a gap at one step
    // gives null instead of a crash.
    S::trafficPlayer = []() -> GameObject* {
        GameManager* gm = GameManager::Instance();
        GameObject* t = gm ? gm->trafficComponent.Get() : nullptr;
        auto* traffic = t ? t->GetComponent<engine::TrafficSystem>() : nullptr;
        engine::Transform* player = traffic ? traffic->playerTransform() : nullptr;
        return player ? player->gameObject() : nullptr;
    };
    // True means the HUD took the request, whether the lines were started or stopped.
    S::speedLines = [](bool on) {
        UIGamePlayManager* hud = UIGamePlayManager::Instance();
        engine::UIParticleImage* lines = hud ? hud->speedEffect.Get() : nullptr;
        if (!lines) return false;
        if (on) lines->Play();
        else lines->Stop();
        return true;
    };
}


// The pause screen, the settings and the rate popup in the city, and the distance banner.
void AddPauseGalleryShots(const std::function<std::function<void()>(std::function<void(UIGamePlayManager&)>)>& hudDo) {
    // Wraps hudDo for shots that also need the UI root; without one the shot's own code is not
    // run.
    auto rootDo = [hudDo](std::function<void(UIGamePlayManager&, UIInstance&)> fn) {
        return hudDo([fn](UIGamePlayManager& h) {
            // An earlier shot may have stopped the clock, as the settings shot below does, so each
            // of these starts at normal speed.
            engine::Time::SetTimeScale(1.0f);
            if (UIInstance* ui = UIInstance::Instance()) fn(h, *ui);
        });
    };
    Gallery::Add({"cityAchievementBanner", kBigCitySceneName, rootDo([](UIGamePlayManager& h, UIInstance&) {
                      h.OnGameUI();
                      const auto& list = GameDataManager::Instance()->achievementDatas.achievementData;
                      // Takes the first achievement as a sample; with an empty list the banner is
                      // not opened.
                      if (auto* banner = h.achievementAnim.Get(); banner && !list.empty()) banner->Init(list.front());
                  }), "BigCity/Canvas/HUD/gameUi/achievementAnim"});
    // A little ridden, so the card has a reward to claim.
    Gallery::Add({"uIPause", kBigCitySceneName, rootDo([](UIGamePlayManager& h, UIInstance&) {
                      UserDataManager* data = UserDataManager::Instance();
                      // SetUserKm is handed the distance still missing and not the total: with 1.0
                      // km ridden it gets 1.5. A rider already at 2.5 km or more is left as he is.
                      if (data->GetUserKm() < 2.5f) data->SetUserKm(2.5f - data->GetUserKm());
                      if (UISpeedDetail* speed = h.uISpeedDetail.Get()) speed->GetCarValue();
                      h.ClickPause();
                  })});
    Gallery::Add({"uISetting", kBigCitySceneName, rootDo([](UIGamePlayManager& h, UIInstance& ui) {
                      h.OffGameUI();
                      // This shot opens the panel directly and not through the pause button, so it
                      // hides the HUD and stops the clock itself.
                      engine::Time::SetTimeScale(0.0f);
                      Panels::Show(ui.uISetting.Get());
                  })});
    Gallery::Add({"uIRate", kBigCitySceneName, rootDo([](UIGamePlayManager&, UIInstance&) {
                      // Goes through the GameManager, as the popup is not one of the HUD's own
                      // fields here.
                      if (GameManager* gm = GameManager::Instance()) gm->ShowUIRate();
                  })});
}

// The city's panels in the gallery.
void AddGalleryShots() {
    // Each shot shows its own panel alone: the gallery has put the popups away, and the cards
    // that are no popups go here.
    auto hudDo = [](std::function<void(UIGamePlayManager&)> fn) {
        // Returns a function for the gallery to call later; the HUD is looked up then, since at
        // registration there is none yet.
        return [fn] {
            UIGamePlayManager* hud = UIGamePlayManager::Instance();
            if (!hud) return;
            // The story card and the WASTED screen are plain stretched nodes, so they are switched
            // off by hand before the shot opens its own panel.
            if (auto* card = hud->uiAfterCutScene.Get()) card->gameObject()->SetActive(false);
            if (auto* wasted = hud->uIWasted.Get()) wasted->gameObject()->SetActive(false);
            fn(*hud);
        };
    };
    Gallery::Add({"cityHud", kBigCitySceneName, hudDo([](UIGamePlayManager& h) { h.OnGameUI(); }),
                  "BigCity/Canvas/HUD/gameUi"});
    Gallery::Add({"uICrash", kBigCitySceneName, hudDo([](UIGamePlayManager& h) {
                      if (auto* c = h.uICrash.Get()) c->Init();
                  })});
    Gallery::Add({"uITrafficFine", kBigCitySceneName, hudDo([](UIGamePlayManager& h) {
                      if (auto* f = h.uITrafficFine.Get()) f->Init();
                  })});
    Gallery::Add({"uIWasted", kBigCitySceneName, hudDo([](UIGamePlayManager& h) {
                      // The screen is built with an alpha of 0, and this shot passes its own frame
                      // count instead of the default.
                      if (auto* w = h.uIWasted.Get()) w->Init();
                  }), "", /*frames=*/144});
    Gallery::Add({"uIShowInterInCity", kBigCitySceneName, hudDo([](UIGamePlayManager& h) {
                      // Plays the panel's UIAnim and calls nothing on UIShowInterInCity itself.
                      if (auto* p = h.uIShowInterInCity.Get())
                          if (auto* a = p->GetComponent<UIAnim>()) a->Show();
                  })});
    Gallery::Add({"uiAfterCutScene", kBigCitySceneName, hudDo([](UIGamePlayManager& h) {
                      // One sample card stands for them all: the one for the first opening of the
                      // demo bike.
                      if (auto* c = h.uiAfterCutScene.Get()) c->Init(CutSceneType::DemoCarFirstOpen);
                  })});
    // The wrapper is passed on, so the shots made there clear away the same two cards first.
    AddPauseGalleryShots(hudDo);
    ScreenBuilders::AddResultGalleryShots();
}

}  // namespace

// Builds nothing yet: it registers the letter builder, leaves WireCity for the city scene to call,
// and installs callbacks and gallery shots that look things up when they run. It can therefore be
// called before a scene is loaded, but has to come before the city is built, or the city would
// start without its game.
void RegisterCityRide() {
    engine::Templates::Register(ItemLetter::kTemplate, LetterTemplate);
    SetBigCityBikePlacer(WireCity);
    InstallRideSeams();
    CityRideOffer::InstallSeams();
    AddGalleryShots();
    ScreenBuilders::AddGiftGalleryShots();
    CityRideOffer::AddGalleryShots();
}
