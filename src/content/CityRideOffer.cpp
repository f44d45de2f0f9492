/*
 * Builds the ride's score titles, drift bonus popup and mission offer as node trees, and hands
 * each controller to the HUD manager, which is how the gallery shots later find the two popups.
 * The score titles share a hub that owns a fixed set of slots; a title holds a slot by index and
 * must give it back when it goes away. Mission behaviour is added to markers that already stand in
 * the city, picked by their names. Two function seams let the bike reach the current titles and
 * let the offer ask whether a mission's levels can be played. The gallery part raises the same
 * panels with fixed values and takes them down again after the picture.
 */
#include "content/CityRideOffer.h"

#include <array>
#include <functional>
#include <string>

#include "base/UIAnim.h"
#include "bike/BikeSeams.h"
#include "city/MissionCall.h"
#include "city/MissionPoint.h"
#include "city/ScoreTitleChild.h"
#include "city/UIBonus.h"
#include "city/UIGamePlayManager.h"
#include "city/UIScoreTitle.h"
#include "content/BigCityScene.h"
#include "content/MissionLevels.h"
#include "content/ui/Gallery.h"
#include "content/ui/ScreenBuilders.h"
#include "content/ui/Theme.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIParticleImage.h"
#include "platform/ui/UiFactory.h"
#include "screens/RideOverlays.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
namespace T = UiTheme;

namespace {

// Game seconds a mission marker cools down after it offered its mission.
constexpr int kMissionMarkerCooldown = 180;

// The title lines: left side of the screen, below the shop, daily and girl buttons; only a
// fourth line at once reaches the steering buttons, and titles take no presses.
constexpr Vector2 kTitleSize{600.0f, 76.0f};
// Slot pitch: a title is 76 high, so neighbouring lines stand 8 apart.
constexpr float kSlotGap = 84.0f;
// The hub's centre on the 1080-high canvas: its top edge 30 above the middle.
constexpr float kHubY = 30.0f - 2.0f * kSlotGap;

// The anchor is set first because anchoredPosition is measured from it.
GameObject* At(GameObject* g, Vector2 anchor, Vector2 pos) {
    T::Anchor(g, anchor);
    g->GetComponent<engine::RectTransform>()->anchoredPosition = pos;
    return g;
}

// Builds one title line, transparent and inactive, so nothing shows until the line is raised.
// txtReward is set only when `reward` is true, so code that handles titles in general has to check
// it for null.
ScoreTitleChild* Title(const std::string& name, GameObject* hubObj, UIScoreTitle* hub, const Color& accent,
                       bool reward) {
    GameObject* g = At(engine::UiFactory::Node(name, hubObj, kTitleSize), {0, 0.5f}, {0, 0});
    auto* child = g->AddComponent<ScoreTitleChild>();
    child->rectTransform = g->GetComponent<engine::RectTransform>();
    child->canvasGroup = g->AddComponent<engine::CanvasGroup>();
    child->canvasGroup->SetAlpha(0.0f);
    // Neither the group nor its images and labels take presses, so a title that overlaps a control
    // lets the touch through.
    child->canvasGroup->blocksRaycasts = false;
    engine::Image* back = T::Panel("back", g, kTitleSize, {0, 0}, {0.05f, 0.06f, 0.12f, 0.72f}, kTitleSize.y * 0.5f);
    back->raycastTarget = false;
    engine::Image* bar = T::Panel("accent", g, {10.0f, kTitleSize.y - 22.0f}, {-kTitleSize.x * 0.5f + 22.0f, 0}, accent, 5.0f);
    bar->raycastTarget = false;
    // The reward column takes its width from the title text. With it the text is 410 wide around
    // -53 and ends at x = 152, just where the reward begins (217 - 65). Without it the text is 540
    // wide around 12 and runs on to 282. Both start at -258, right of the accent bar.
    const float rewardWidth = reward ? 130.0f : 0.0f;
    child->txtTitle = T::Label("txtTitle", g, "", {kTitleSize.x - 60.0f - rewardWidth, kTitleSize.y},
                               {-rewardWidth * 0.5f + 12.0f, 0}, T::Size::kBody, T::Palette::kText,
                               engine::TextAnchor::MiddleLeft);
    child->txtTitle->raycastTarget = false;
    if (reward) {
        child->txtReward = T::Label("txtReward", g, "+0", {rewardWidth, kTitleSize.y},
                                    {kTitleSize.x * 0.5f - rewardWidth * 0.5f - 18.0f, 0}, T::Size::kHeading,
                                    T::Palette::kGold, engine::TextAnchor::MiddleRight);
        child->txtReward->raycastTarget = false;
    }
    child->hub = hub;
    g->SetActive(false);
    return child;
}

// Creates the hub, its slots and the four titles, all under the HUD's main group. Slots and titles
// are separate siblings: a slot only marks a place and whether it is in use, so a kind of title is
// not tied to one line of the screen.
void BuildScoreTitles(GameObject* game, UIGamePlayManager* hud) {
    GameObject* hubObj = At(engine::UiFactory::Node("uIScoreTitle", game, {kTitleSize.x, 4 * kSlotGap}), {0, 0.5f},
                            {40.0f, kHubY});
    auto* hub = hubObj->AddComponent<UIScoreTitle>();
    for (int i = 0; i < UIScoreTitle::kSlots; ++i) {
        // From the hub's top edge down.
        GameObject* slot = At(engine::UiFactory::Node("scoreChildPos_" + std::to_string(i), hubObj, kTitleSize),
                              {0, 1}, {0, -kSlotGap * static_cast<float>(i)});
        // The slots are placed by index, slot 2 at -168 for example. The hub's height is written
        // as four gaps, so a change to kSlots needs that height and kHubY changed with it.
        hub->scoreChildPos[static_cast<size_t>(i)] = slot->AddComponent<ScoreChildPos>();
    }
    hub->scoreAirTime = Title("scoreAirTime", hubObj, hub, T::Palette::kBlue, false);
    hub->scoreNitroTime = Title("scoreNitroTime", hubObj, hub, T::Palette::kPurple, false);
    // The only line with a reward column, as only a drift shows an amount next to its text.
    hub->scoreDriftDis = Title("scoreDriftDis", hubObj, hub, T::Palette::kGold, true);
    hub->scoreObstacleCount = Title("scoreObstacleCount", hubObj, hub, T::Palette::kRed, false);
    // The sparkle of a paid drift, over the drift title's side of the screen.
    GameObject* sparkleObj = At(engine::UiFactory::Node("parCoin", hubObj, {160, 160}), {1, 0.5f}, {-60.0f, 0.0f});
    auto* sparkle = sparkleObj->AddComponent<engine::UIParticleImage>();
    sparkle->raycastTarget = false;
    sparkle->burst = 14;
    sparkle->startColor = T::Palette::kGold;
    // The same gold with zero alpha, so the sparks fade out without shifting in colour.
    sparkle->endColor = {T::Palette::kGold.r, T::Palette::kGold.g, T::Palette::kGold.b, 0.0f};
    sparkle->startSize = 22.0f;
    sparkle->endSize = 10.0f;
    hub->parCoin = sparkle;
    hud->uIScoreTitle = hub;
}

// Builds the offer popup. MissionCall sits on the outer node while the animated panel is its child
// `main`, so hiding the panel or the dim never switches off the node that the routines need.
void BuildMissionCall(GameObject* hudRoot, UIGamePlayManager* hud) {
    // The offer's own node stays on (its routines run on it); the dim and the popup come and go.
    GameObject* root = engine::UiFactory::Stretched("missionCall", hudRoot);
    auto* call = root->AddComponent<MissionCall>();
    engine::Image* dim = T::Backdrop(root, {0.02f, 0.03f, 0.07f, 0.55f});
    dim->gameObject()->SetName("bg");
    dim->gameObject()->SetActive(false);
    call->bg = dim->gameObject();

    GameObject* main = ScreenBuilders::PanelNode("main", root, NavigationType::Popup);
    call->main = main->GetComponent<UIAnim>();
    T::Panel("card", main, {1100, 600}, {0, 0});
    T::Panel("header", main, {1100, 110}, {0, 245}, T::Palette::kAccent);
    T::Label("title", main, "<b>NEW CHALLENGE</b>", {1000, 100}, {0, 245}, T::Size::kHeading);
    // RopeBank is just a starting text; whoever raises the offer sets the mission's own.
    call->txtChallenge = T::Label("txtChallenge", main, "Do you want to take " + MissionCall::ChallengeText(MissionType::RopeBank),
                                  {1000, 140}, {0, 95}, T::Size::kHeading);
    // The auto-accept count in a ring.
    T::Icon("ring", main, "circle", {150, 150}, {0, -25}, T::Palette::kGold);
    // Lies over the gold disc and covers its middle, leaving a ring (150 - 126) / 2 = 12 wide. It
    // must be created after the disc and before the number.
    T::Icon("ringInner", main, "circle", {126, 126}, {0, -25}, T::Palette::kPanel);
    call->txtTime = T::Label("txtTime", main, std::to_string(MissionCall::kAutoAcceptSeconds), {140, 110}, {0, -25},
                             T::Size::kTitle, T::Palette::kGold);
    T::Label("hint", main, "starts by itself", {600, 44}, {0, -125}, T::Size::kSmall, T::Palette::kTextDim);
    auto* giveUp = T::Button("btnGiveUp", main, {360, 100}, {-220, -215}, "GIVE UP", T::Palette::kPanelLight);
    // The raw pointer is enough here: the button is a descendant of the node that carries `call`,
    // so it does not outlive it.
    giveUp->onClick.Add([call] { call->ClickGiveUp(); }, "ClickGiveUp");
    auto* accept = T::Button("btnAccept", main, {360, 100}, {220, -215}, "ACCEPT", T::Palette::kGreen);
    accept->onClick.Add([call] { call->ClickAccept(); }, "ClickAccept");
    hud->missionCall = call;
}

// Builds the drift bonus popup. Unlike the mission offer, UIBonus sits on the animated panel
// itself, so its UIAnim is found with GetComponent on the bonus.
void BuildBonus(GameObject* hudRoot, UIGamePlayManager* hud) {
    // No dim behind it: the ride goes on while the bonus counts.
    GameObject* panel = ScreenBuilders::PanelNode("uiBonus", hudRoot, NavigationType::Popup);
    auto* bonus = panel->AddComponent<UIBonus>();
    T::Panel("card", panel, {820, 440}, {0, 60});
    T::Panel("header", panel, {820, 100}, {0, 230}, T::Palette::kGold);
    T::Label("title", panel, "<b>DRIFT BONUS: 50 M</b>", {780, 90}, {0, 230}, T::Size::kHeading, T::Palette::kNight);
    bonus->txtDes = T::Label("txtDes", panel, UIBonus::CountText(UIBonus::kCountFrom), {780, 110}, {0, 110},
                             T::Size::kBody, T::Palette::kText);
    auto* ads = T::IconButton("btnAds", panel, {360, 110}, {-195, -60}, "video", "X3 3000", T::Palette::kPurple);
    ads->onClick.Add([bonus] { bonus->Click_Ads(); }, "Click_Ads");
    auto* giveUp = T::IconButton("btnGiveUp", panel, {360, 110}, {195, -60}, "coin",
                                 std::to_string(UIBonus::kGiveUpCoins), T::Palette::kAccent);
    giveUp->onClick.Add([bonus] { bonus->Click_GiveUp(); }, "Click_GiveUp");
    hud->uiBonus = bonus;
}

// Reads the mission type from the marker's name, taking what follows the first underscore:
// "Mission_ZigZag" gives "ZigZag". The rest must equal a type's name exactly, so an added suffix
// makes it None. With no underscore, find gives npos, npos + 1 wraps to 0 and the whole name is
// compared.
MissionType MarkerType(const GameObject* g) {
    const std::string& n = g->name();
    const std::string type = n.substr(n.find('_') + 1);
    for (MissionType t : {MissionType::RopeBank, MissionType::Shipper, MissionType::Rada, MissionType::MegaRamp,
                          MissionType::ZigZag})
        if (game_types::Name(t) == type) return t;
    return MissionType::None;
}

// Puts the gallery's panels away a few frames after the photo, so the next shot starts clean.
void AfterPhoto(std::function<void()> fn) {
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    // With no HUD to run the routine on, `fn` is dropped and never runs.
    if (!hud) return;
    struct Holder {
        // A static function with `f` by value, so the callback is kept in the coroutine's own
        // frame. A capturing lambda used as the coroutine would leave its captures behind when the
        // lambda object goes away, long before the 64 frames are over.
        static engine::Routine Run(std::function<void()> f) {
            for (int i = 0; i < 64; ++i) co_await engine::NextFrame{};
            f();
        }
    };
    hud->StartRoutine(Holder::Run(std::move(fn)));
}

// A shot shows its panel over the riding HUD: whatever an earlier shot left up goes first.
void ClearStage(UIGamePlayManager& hud) {
    for (GameObject* child : hud.gameObject()->children()) {
        // The offer's root carries no UIAnim, its popup being one level deeper, and it has to stay
        // active for its routines. The offer's own shot takes that popup down.
        if (!child->IsAlive() || child->name() == "missionCall") continue;
        if (auto* anim = child->GetComponent<UIAnim>()) {
            if (anim->status() != UIAnimStatus::IsHide) anim->Hide({}, true);
        }
    }
    if (auto* card = hud.uiAfterCutScene.Get()) card->gameObject()->SetActive(false);
    // Comes last, so the riding HUD is set up after the other panels have been told to hide.
    hud.OnGameUI();
}

// Resets the titles directly, as they have no UIAnim that could hide them. Titles that hold no
// slot go through the same reset without harm.
void PutTitlesAway(UIScoreTitle& hub) {
    for (ScoreTitleChild* t : {hub.scoreAirTime.Get(), hub.scoreNitroTime.Get(), hub.scoreDriftDis.Get(),
                               hub.scoreObstacleCount.Get()}) {
        if (!t) continue;
        // The slot is released while the index still tells which one it is. Were the index cleared
        // first, the slot would stay marked as used and be lost to later titles.
        if (t->index >= 0)
            if (ScoreChildPos* slot = hub.scoreChildPos[static_cast<size_t>(t->index)].Get()) slot->isUse = false;
        // -1 means that the title holds no slot.
        t->index = -1;
        t->value = 0.0f;
        t->gameObject()->SetActive(false);
    }
}

}  // namespace

namespace CityRideOffer {

// The two popups share `hudRoot` and the offer is added last, so it is drawn over the bonus if
// both are up.
void BuildHud(GameObject* hudRoot, GameObject* game, UIGamePlayManager* hud) {
    BuildScoreTitles(game, hud);
    BuildBonus(hudRoot, hud);
    BuildMissionCall(hudRoot, hud);
}

// Adds the mission behaviour to markers the city already has. A city without the "Mission" group
// is left as it is, and a marker with an unknown name is logged and skipped while the others are
// still wired.
void WireMissionPoints(BigCityLayout& layout) {
    GameObject* items = layout.collectItems.Get();
    GameObject* group = items ? items->FindChild("Mission") : nullptr;
    if (!group) return;
    for (GameObject* g : group->children()) {
        const MissionType type = MarkerType(g);
        if (type == MissionType::None) {
            engine::Debug::LogWarning("CityRideOffer: marker '" + g->name() + "' names no mission type; left inert");
            continue;
        }
        auto* point = g->AddComponent<MissionPoint>();
        point->missionType = type;
        // The id is the type's enum value, so two markers of one type share an id, and reordering
        // the enum changes the ids.
        point->id = static_cast<int>(type);
        point->coutDownTime = kMissionMarkerCooldown;
        point->isSuggestMission = true;
        point->itemCol = g->GetComponent<engine::Collider>();
        // A marker without an "item" child keeps `item` unset.
        if (GameObject* model = g->FindChild("item")) point->item = model->GetComponent<engine::MeshRenderer>();
        // The new node goes under the marker, not under `group`, so the list being looped over
        // does not change.
        GameObject* glowObj = GameObject::Create("cirlceGlow", g);
        glowObj->transform().SetLocalPosition({0.0f, 0.3f, 0.0f});
        auto* glow = glowObj->AddComponent<engine::ParticleSystem>();
        // The glow stays off until something plays it, and then loops until it is stopped.
        glow->playOnAwake = false;
        glow->loop = true;
        glow->startColor = {1.0f, 0.8f, 0.2f, 0.8f};
        glow->startSize = 0.6f;
        glow->startSpeed = 1.5f;
        glow->coneAngle = 10.0f;
        glow->shapeRadius = 2.6f;
        glow->emissionRate = 12.0f;
        point->cirlceGlow = glow;
    }
}

// Both seams are functions that look up their answer on each call. The hub may be created after
// this runs or be replaced with its scene, and the bike then gets the current one, or null when
// there is none.
void InstallSeams() {
    RideSeams::scoreTitles = []() -> IScoreTitles* { return UIScoreTitle::Current(); };
    MissionCall::levelsPlayable = [](MissionType type) { return MissionLevelsOk(type); };
}

void AddGalleryShots() {
    // Each shot raises its panel straight, without the routines that would start a mission or
    // ask for a video while the picture is taken.
    Gallery::Add({"missionCall", kBigCitySceneName, [] {
                      UIGamePlayManager* hud = UIGamePlayManager::Instance();
                      MissionCall* call = hud ? hud->missionCall.Get() : nullptr;
                      if (!call) return;
                      // Clears the stage before the popup goes up; done afterwards, it would set
                      // the riding HUD over a panel already shown.
                      ClearStage(*hud);
                      if (auto* t = call->txtChallenge.Get())
                          t->SetText("Do you want to take " + MissionCall::ChallengeText(MissionType::Shipper));
                      // A fixed number in mid-count, as the count routine is not started for the
                      // shot.
                      if (auto* t = call->txtTime.Get()) t->SetText("4");
                      if (auto* b = call->bg.Get()) b->SetActive(true);
                      if (auto* m = call->main.Get()) m->Show();
                      // The callback runs 64 frames later, when the city may already be gone, so
                      // it keeps a Ref and checks it again instead of holding the raw pointer. The
                      // other two shots do the same.
                      engine::Ref<MissionCall> ref(call);
                      AfterPhoto([ref] {
                          if (MissionCall* c = ref.Get()) {
                              if (auto* b = c->bg.Get()) b->SetActive(false);
                              if (auto* m = c->main.Get()) m->Hide({}, true);
                          }
                      });
                  }});
    Gallery::Add({"uIScoreTitle", kBigCitySceneName, [] {
                      UIScoreTitle* hub = UIScoreTitle::Current();
                      if (!hub) return;
                      ClearStage(*UIGamePlayManager::Instance());
                      struct Line {
                          ScoreTitleChild* title;
                          ScoreTitleType kind;
                          float value;
                      };
                      // Raises all four kinds at once, which fills four lines and shows the titles
                      // at their tallest.
                      for (const Line& l : {Line{hub->scoreAirTime.Get(), ScoreTitleType::AirTime, 1.23f},
                                            Line{hub->scoreDriftDis.Get(), ScoreTitleType::Drift, 12.6f},
                                            Line{hub->scoreObstacleCount.Get(), ScoreTitleType::DestroyObstacle, 3.0f},
                                            Line{hub->scoreNitroTime.Get(), ScoreTitleType::NitroTime, 2.5f}}) {
                          if (!l.title) continue;
                          l.title->Show();
                          if (auto* t = l.title->txtTitle.Get()) t->SetText(ScoreTitleChild::TitleText(l.kind, l.value, 20.0f));
                          // The cast drops the fraction, so the drift of 12.6 shows "+12". The
                          // other three titles have no reward label and skip this.
                          if (auto* r = l.title->txtReward.Get()) r->SetText("+" + std::to_string(static_cast<int>(l.value)));
                      }
                      engine::Ref<UIScoreTitle> ref(hub);
                      AfterPhoto([ref] {
                          if (UIScoreTitle* h = ref.Get()) PutTitlesAway(*h);
                      });
                  }});
    Gallery::Add({"uiBonus", kBigCitySceneName, [] {
                      UIGamePlayManager* hud = UIGamePlayManager::Instance();
                      UIBonus* bonus = hud ? hud->uiBonus.Get() : nullptr;
                      if (!bonus) return;
                      ClearStage(*hud);
                      // Only the panel and its text are raised, so the count stands still at 3 and
                      // neither button's action is run.
                      if (auto* a = bonus->GetComponent<UIAnim>()) a->Show();
                      if (auto* t = bonus->txtDes.Get()) t->SetText(UIBonus::CountText(3));
                      engine::Ref<UIBonus> ref(bonus);
                      AfterPhoto([ref] {
                          if (UIBonus* b = ref.Get())
                              if (auto* a = b->GetComponent<UIAnim>()) a->Hide({}, true);
                      });
                  }});
}

}  // namespace CityRideOffer
