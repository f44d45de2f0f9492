// The mission result screens of the UI root (win and fail), and the mission pieces of the city
// HUD (the 3-2-1-GO start and the time trial's score panel). The result card stands right of
// the centre, so the medium rectangle ad at the centre left never covers it.
#include <array>
#include <functional>
#include <string>

#include "city/GameManager.h"
#include "city/UIGamePlayManager.h"
#include "content/BigCityScene.h"
#include "content/ui/Gallery.h"
#include "content/ui/ScreenBuilders.h"
#include "content/ui/Theme.h"
#include "platform/core/GameObject.h"
#include "platform/render/PostProcessing.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIParticleImage.h"
#include "platform/ui/UiFactory.h"
#include "screens/ChildWin.h"
#include "screens/RideOverlays.h"
#include "screens/UIFail.h"
#include "screens/UIInstance.h"
#include "screens/UIRadaMission.h"
#include "screens/UIStartMission.h"
#include "screens/UIWin.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace UiTheme;

namespace ScreenBuilders {
namespace {

// Where the result card stands, and its size.
constexpr Vector2 kCardPos{250.0f, -10.0f};
// Around kCardPos the card spans x from -310 to 810 off the screen's centre, so widening it eats
// into the room left for the ad. Its contents are placed by fixed offsets from its centre and do
// not follow a change of size.
constexpr Vector2 kCardSize{1120.0f, 940.0f};

// A panel that fades in and out inside its screen, switched off until shown.
UIAnim* InnerPanel(const std::string& name, GameObject* parent) {
    // PanelNode is what puts the UIAnim on the node; GetComponent below just fetches it for the
    // caller to store.
    GameObject* go = PanelNode(name, parent, NavigationType::None);
    go->SetActive(false);
    return go->GetComponent<UIAnim>();
}

// Rows step down by 104: the centres are 200, 96 and -8, and 88 high rows leave gaps of 16. `kind`
// tells the row which score it stands for, while `sample` is just the text shown until the row is
// initialised.
ChildWin* ResultRow(GameObject* card, int index, ScoreTitleType kind, const std::string& sample) {
    const float y = 200.0f - 104.0f * static_cast<float>(index);
    engine::Image* bg = Panel(std::to_string(index), card, {960.0f, 88.0f}, {0.0f, y}, Palette::kPanelLight, 18.0f);
    GameObject* go = bg->gameObject();
    auto* row = go->AddComponent<ChildWin>();
    row->scoreTitle = kind;
    // The text spans x from -460 to 240 and the badge starts at 285, so a long result does not run
    // under it.
    row->txtDes = Label("txtDes", go, sample, {700.0f, 80.0f}, {-110.0f, 0.0f}, Size::kHeading, Palette::kText,
                        engine::TextAnchor::MiddleLeft);
    engine::Image* best = Panel("txtBest", go, {170.0f, 62.0f}, {370.0f, 0.0f}, Palette::kGold, 31.0f);
    Label("label", best->gameObject(), "<b>BEST!</b>", {170.0f, 62.0f}, {}, Size::kBody, Palette::kNight);
    row->txtBest = best->gameObject();
    // The badge stays off until a result earns it.
    best->gameObject()->SetActive(false);
    return row;
}

// The three rows under "childWins", the total under them.
void Rows(GameObject* card, std::array<engine::Ref<ChildWin>, 3>& rows) {
    // The rows' offsets count from this holder, which sits at the card's centre, so they can be
    // read as card positions.
    GameObject* holder = engine::UiFactory::Node("childWins", card, {960.0f, 400.0f});
    // The order is fixed: time, obstacles, air time. The gallery shots feed their sample values by
    // the same index. The time row carries the kind NitroTime.
    rows[0] = ResultRow(holder, 0, ScoreTitleType::NitroTime, "TIME: 00:00:00");
    rows[1] = ResultRow(holder, 1, ScoreTitleType::DestroyObstacle, "Obstacle(s) Break: 0");
    rows[2] = ResultRow(holder, 2, ScoreTitleType::AirTime, "Air Time: 0.00");
}

// The three pieces read as one line: the right-aligned caption ends at -150, the coin spans -128
// to -52, and the left-aligned number starts at -40 and grows to the right, so more digits never
// push the coin.
engine::Text* Total(GameObject* card, float y) {
    Label("rewardCaption", card, "REWARD", {300.0f, 60.0f}, {-300.0f, y}, Size::kBody, Palette::kTextDim,
          engine::TextAnchor::MiddleRight);
    Icon("coin", card, "coin", {76.0f, 76.0f}, {-90.0f, y});
    return Label("txtTotalReward", card, "0", {420.0f, 90.0f}, {170.0f, y}, Size::kTitle, Palette::kGold,
                 engine::TextAnchor::MiddleLeft);
}

// Returns the card's object, to which the caller adds its rows and buttons, and hands the mode
// text back through `mode`, which is written without a check and so must not be null.
GameObject* Card(GameObject* panel, const std::string& heading, Color headingColour, engine::Text** mode) {
    Backdrop(panel, {0.02f, 0.03f, 0.06f, 0.55f});
    engine::Image* card = Panel("card", panel, kCardSize, kCardPos);
    GameObject* c = card->gameObject();
    Label("heading", c, "<b>" + heading + "</b>", {1000.0f, 90.0f}, {0.0f, 390.0f}, Size::kTitle, headingColour);
    *mode = Label("txtMode", c, "", {1000.0f, 60.0f}, {0.0f, 318.0f}, Size::kHeading, Palette::kAccent);
    return c;
}

// The screen is a plain stretched node, not a panel, because its two inner panels, the intro and
// the result, fade separately. The screen and both panels start switched off, so showing the
// result takes switching on the screen as well as the panel.
void BuildWin(GameObject* root, UIInstance& ui) {
    GameObject* screen = engine::UiFactory::Stretched("uiWin2", root);
    auto* w = screen->AddComponent<UIWin>();
    ui.uiWin2 = w;

    // The intro: two banners slide together over a dark band while the bike's win camera turns.
    UIAnim* intro = InnerPanel("intro", screen);
    w->intro = intro;
    GameObject* in = intro->gameObject();
    // Much wider than the layout needs, so that its ends stay out of sight on very wide screens.
    Panel("band", in, {4000.0f, 420.0f}, {0.0f, 0.0f}, {0.02f, 0.03f, 0.06f, 0.6f}, 0.0f)->raycastTarget = false;
    // Held from the right edge, so they stay clear of the ad at the centre left on any width.
    engine::Text* t1 = Label("title", in, "<b>MISSION</b>", {900.0f, 140.0f}, {}, 110, Palette::kText);
    Anchor(t1->gameObject(), {1.0f, 0.5f});
    // The pivot is set after anchoring and before the position, so kTitleEndX gives the distance
    // from the right edge to the banner's centre.
    t1->rectTransform()->pivot = {0.5f, 0.5f};
    t1->rectTransform()->anchoredPosition = {UIWin::kTitleEndX, 95.0f};
    engine::Text* t2 = Label("title2", in, "<b>COMPLETE!</b>", {900.0f, 150.0f}, {}, 118, Palette::kGold);
    Anchor(t2->gameObject(), {1.0f, 0.5f});
    t2->rectTransform()->pivot = {0.5f, 0.5f};
    t2->rectTransform()->anchoredPosition = {UIWin::kTitle2EndX, -85.0f};
    // Both banners are built in their resting places; UIWin gets their transforms so it can move
    // them.
    w->title = t1->rectTransform();
    w->title2 = t2->rectTransform();

    // The result card.
    UIAnim* result = InnerPanel("win", screen);
    w->win = result;
    engine::Text* mode = nullptr;
    GameObject* card = Card(result->gameObject(), "MISSION COMPLETE", Palette::kGold, &mode);
    w->txtMode = mode;
    Rows(card, w->childWins);
    w->txtTotalReward = Total(card, -150.0f);

    // Groups the four buttons so that one switch shows or hides them together. Their offsets count
    // from this node: y 55 here is -275 on the card.
    GameObject* claim = engine::UiFactory::Node("claim", card, {1000.0f, 240.0f}, {0.0f, -330.0f});
    w->claim = claim;
    engine::Text* x3 = nullptr;
    // IconButton returns the button for wiring and gives its caption back through the last
    // argument, so that the tripled amount can replace the "0".
    Wire(IconButton("btnClaimX3", claim, {460.0f, 110.0f}, {-245.0f, 55.0f}, "video", "0", Palette::kPurple, &x3), w,
         &UIWin::ClickClaimX3, "ClickClaimX3");
    w->txtX3 = x3;
    // A badge on the video button's corner.
    engine::Image* x3Badge = Panel("x3", claim, {96.0f, 50.0f}, {-40.0f, 108.0f}, Palette::kGold, 25.0f);
    // The badge straddles the button's top right corner at (-15, 110), so it and its label must
    // let touches through to the button.
    x3Badge->raycastTarget = false;
    Label("label", x3Badge->gameObject(), "<b>x3</b>", {96.0f, 50.0f}, {}, Size::kBody, Palette::kNight)->raycastTarget =
        false;
    Wire(Button("btnClaim", claim, {460.0f, 110.0f}, {245.0f, 55.0f}, "CLAIM", Palette::kGreen), w, &UIWin::ClickClaim,
         "ClickClaim");
    Wire(Button("btnHome", claim, {460.0f, 90.0f}, {-245.0f, -70.0f}, "FREE RIDE", Palette::kPanelLight, Size::kBody), w,
         &UIWin::MoveScene, "MoveScene");
    Wire(Button("btnNext", claim, {460.0f, 90.0f}, {245.0f, -70.0f}, "NEXT LEVEL", Palette::kAccent, Size::kBody), w,
         &UIWin::ClickNext, "ClickNext");
    claim->SetActive(false);

    // Coins fly out of the total when a reward is paid.
    GameObject* burstObj = engine::UiFactory::Node("parCoin", screen, {200.0f, 200.0f},
                                                   {kCardPos.x - 60.0f, kCardPos.y - 150.0f});
    // The same offsets as on the card, shifted by kCardPos because the parent is the screen: the
    // burst starts at (190, -160), level with the total and between its coin and number. As a
    // later child of the screen it draws over the card and does not fade with it.
    auto* coins = burstObj->AddComponent<engine::UIParticleImage>();
    coins->raycastTarget = false;
    coins->burst = 30;
    // Equal start and end colours keep the coins gold for their whole flight.
    coins->startColor = coins->endColor = Palette::kGold;
    coins->startSize = 34.0f;
    coins->endSize = 24.0f;
    coins->startSpeed = 900.0f;
    coins->gravity = {0.0f, -900.0f};
    w->parCoin = coins;
    screen->SetActive(false);
}

// The screen is itself the panel that holds the card, since there is no intro to fade separately
// as in the win screen.
void BuildFail(GameObject* root, UIInstance& ui) {
    GameObject* screen = PanelNode("uiFail", root, NavigationType::None);
    auto* f = screen->AddComponent<UIFail>();
    ui.uiFail = f;
    engine::Text* mode = nullptr;
    GameObject* card = Card(screen, "MISSION FAILED", Palette::kRed, &mode);
    f->txtMode = mode;
    Rows(card, f->childWins);
    f->txtTotalReward = Total(card, -150.0f);
    // Restart sits on the card and not in `claim`, so it does not depend on that group being
    // shown.
    auto* restart = Wire(Button("btnRestart", card, {320.0f, 110.0f}, {-340.0f, -330.0f}, "RESTART", Palette::kBlue),
                         f, &UIFail::ClickRestart, "ClickRestart");
    f->btnRestart = engine::RectTransform::Of(restart->gameObject());
    // The group is shifted so its buttons continue the row: their centres on the card are 0 and
    // 340, against -340 for restart, with gaps of 20 between the 320 wide buttons.
    GameObject* claim = engine::UiFactory::Node("claim", card, {700.0f, 120.0f}, {170.0f, -330.0f});
    f->claim = claim;
    Wire(Button("btnClaim", claim, {320.0f, 110.0f}, {-170.0f, 0.0f}, "CLAIM", Palette::kGreen), f,
         &UIFail::ClickClaim, "ClickClaim");
    Wire(Button("btnNext", claim, {320.0f, 110.0f}, {170.0f, 0.0f}, "SKIP LEVEL", Palette::kAccent, Size::kBody), f,
         &UIFail::ClickNext, "ClickNext");
    claim->SetActive(false);
}

// One picture of the start countdown: a white disc (or pill) with its caption.
engine::RectTransform* CountPicture(GameObject* parent, const std::string& name, const std::string& caption,
                                    Vector2 size, Color colour) {
    engine::Image* img = engine::UiFactory::ImageNode(name, parent, size);
    // A radius of half the height turns 280 by 280 into a circle and 480 by 280 into a pill.
    img->SetSprite(RoundRect(size, size.y * 0.5f));
    // The picture and its caption take no touches, so the countdown does not block the controls
    // under it.
    img->raycastTarget = false;
    engine::Text* t = Label("label", img->gameObject(), "<b>" + caption + "</b>", size, {}, 170, colour);
    t->raycastTarget = false;
    return img->rectTransform();
}

}  // namespace

// The fail screen is added second, so it would draw over the win screen if both were on.
void BuildResultScreens(GameObject* root, UIInstance& ui) {
    BuildWin(root, ui);
    BuildFail(root, ui);
}

// Call this once the rest of the HUD exists: the countdown lies on top just because it is added
// last, and the score panel needs `hud.gameUi` to be set, or it lands directly under `hudRoot` and
// no longer hides with the game UI.
void BuildMissionHud(GameObject* hudRoot, UIGamePlayManager& hud) {
    // The start countdown, over everything of the HUD; the mission switches it on.
    GameObject* start = engine::UiFactory::Stretched("uIStartMission", hudRoot);
    auto* countdown = start->AddComponent<UIStartMission>();
    countdown->img3 = CountPicture(start, "img3", "3", {280.0f, 280.0f}, Palette::kAccent);
    countdown->img2 = CountPicture(start, "img2", "2", {280.0f, 280.0f}, Palette::kAccent);
    countdown->img1 = CountPicture(start, "img1", "1", {280.0f, 280.0f}, Palette::kAccent);
    countdown->imgGO = CountPicture(start, "imgGO", "GO!", {480.0f, 280.0f}, Palette::kGreen);
    // The pictures wait far to the right of the centre. The discs' left edges are at 1614 - 140 =
    // 1474, and the wider GO gets 1730, which puts its edge at a similar 1490.
    for (auto* p : {countdown->img3.Get(), countdown->img2.Get(), countdown->img1.Get()})
        p->anchoredPosition = {1614.0f, 0.0f};
    countdown->imgGO->anchoredPosition = {1730.0f, 0.0f};
    start->SetActive(false);
    hud.uIStartMission = countdown;

    // The time trial's score, in the speedometer's distance row (a time trial hides that row);
    // it goes with the rest of the HUD.
    GameObject* game = hud.gameUi.Get() ? hud.gameUi->gameObject() : hudRoot;
    // Anchor returns the object it was given. The panel hangs from the top centre, with its offset
    // set after anchoring.
    GameObject* panel = Anchor(engine::UiFactory::Node("uiRadaMission", game, {360.0f, 90.0f}), {0.5f, 1.0f});
    engine::RectTransform::Of(panel)->anchoredPosition = {0.0f, -140.0f};
    auto* rada = panel->AddComponent<UIRadaMission>();
    // The plus rests under the score and dips a little further when a checkpoint adds to it.
    GameObject* plus = engine::UiFactory::Node("gbPlus", panel, {360.0f, 56.0f}, {0.0f, 0.0f});
    Anchor(plus, {0.5f, 0.0f});
    // With the anchor on the panel's bottom edge and the pivot on its own top edge, offset 0 makes
    // the plus hang directly under the score.
    engine::RectTransform::Of(plus)->pivot = {0.5f, 1.0f};
    rada->txtPlus = Label("txtPlus", plus, "", {360.0f, 56.0f}, {}, Size::kHeading, Palette::kGold);
    rada->gbPlus = plus;
    // Added after the plus, so it draws over it, and the plus seems to come out from behind the
    // score when it moves.
    engine::Image* bg = Panel("bg", panel, {360.0f, 90.0f}, {}, Palette::kPanel, 45.0f);
    Label("caption", bg->gameObject(), "SCORE", {140.0f, 50.0f}, {-100.0f, 0.0f}, Size::kSmall, Palette::kTextDim);
    rada->txtScore = Label("txtScore", bg->gameObject(), "0KM", {220.0f, 80.0f}, {50.0f, 0.0f}, Size::kHeading);
    panel->SetActive(false);
    hud.uiRadaMission = rada;
}

// This just registers the shots; each pose runs later, when its shot is taken in the city scene.
// `city` wraps a pose with a common reset, so that a shot does not depend on which ones ran before
// it.
void AddResultGalleryShots() {
    // Each shot poses its panel as a player sees it at its fullest: the countdown's "3" in
    // place, the score after two checkpoints, the result cards with their rows counted.
    auto city = [](std::function<void(UIGamePlayManager&, UIInstance&)> fn) {
        // `fn` is captured by copy because the returned function outlives this call.
        return [fn] {
            UIGamePlayManager* hud = UIGamePlayManager::Instance();
            UIInstance* ui = UIInstance::Instance();
            // The instances are looked up when the shot runs, and without either of them the pose
            // is skipped.
            if (!hud || !ui) return;
            if (UIStartMission* s = hud->uIStartMission.Get()) s->gameObject()->SetActive(false);
            if (UIRadaMission* r = hud->uiRadaMission.Get()) r->gameObject()->SetActive(false);
            if (UIAfterCutScene* card = hud->uiAfterCutScene.Get()) card->gameObject()->SetActive(false);
            // The score shot switches this row off, so it is put back for the shots that follow.
            if (engine::GameObject* dis = hud->uiDis.Get()) dis->SetActive(true);
            if (UIShowInterInCity* inter = hud->uIShowInterInCity.Get())
                if (auto* anim = inter->GetComponent<UIAnim>()) anim->Hide({}, true);
            // Earlier shots may leave the ride paused or greyed.
            engine::Time::SetTimeScale(1.0f);
            if (GameManager* gm = GameManager::Instance()) {
                if (gm->colorAdjustments) gm->colorAdjustments->active = false;
                if (gm->vignette) gm->vignette->active = false;
            }
            fn(*hud, *ui);
        };
    };
    Gallery::Add({"uIStartMission", kBigCitySceneName, city([](UIGamePlayManager& hud, UIInstance&) {
                      UIStartMission* start = hud.uIStartMission.Get();
                      if (!start) return;
                      hud.OffGameUI();
                      start->gameObject()->SetActive(true);
                      // The order matters: switching the object on can start its tweens, and they
                      // must be stopped before img3 is placed, or they would carry it away again.
                      // The component's address is the tween id.
                      engine::Tweens::KillById(static_cast<const void*>(start));
                      if (engine::RectTransform* three = start->img3.Get()) three->anchoredPosition = {60.0f, 0.0f};
                  })});
    Gallery::Add({"uiRadaMission", kBigCitySceneName, city([](UIGamePlayManager& hud, UIInstance&) {
                      UIRadaMission* rada = hud.uiRadaMission.Get();
                      if (!rada) return;
                      // The score panel lies inside the game UI, so this shot needs it on, where
                      // the countdown and win shots turn it off.
                      hud.OnGameUI();
                      rada->gameObject()->SetActive(true);
                      if (engine::GameObject* dis = hud.uiDis.Get()) dis->SetActive(false);
                      // The number and the two texts are set separately, so keep them in
                      // agreement: 175 is the score after the last +95.
                      rada->score = 175.0f;
                      if (engine::Text* t = rada->txtScore.Get()) t->SetText("175KM");
                      if (engine::Text* t = rada->txtPlus.Get()) t->SetText("+95KM");
                  })});
    // Fills the three rows by index: 37 for the time, 3 obstacles and 2.35 for the air time. With
    // `badge` on, just the middle row shows BEST.
    auto rows = [](std::array<engine::Ref<ChildWin>, 3>& childWins, bool badge) {
        const float values[] = {37.0f, 3.0f, 2.35f};
        for (size_t i = 0; i < childWins.size(); ++i)
            if (ChildWin* r = childWins[i].Get()) {
                r->Init(values[i], false);
                // Complete jumps the count to its final value, where a kill would leave it at
                // whatever it had reached. The badge is set afterwards, so it overrides what Init
                // did with it.
                engine::Tweens::CompleteById(static_cast<const void*>(r));
                if (engine::GameObject* b = r->txtBest.Get()) b->SetActive(badge && i == 1);
            }
    };
    Gallery::Add({"uiWin2", kBigCitySceneName, city([rows](UIGamePlayManager& hud, UIInstance& ui) {
                      UIWin* w = ui.uiWin2.Get();
                      if (!w) return;
                      hud.OffGameUI();
                      ui.currentMission = MissionType::RopeBank;
                      w->Init();
                      // Stops the sequence that Init may have started, so the steps below can put
                      // the screen straight into its final state: intro away, card shown, rows
                      // counted, buttons on.
                      engine::Tweens::KillById(static_cast<const void*>(w));
                      if (UIAnim* i = w->intro.Get()) i->Hide({}, true);
                      if (UIAnim* r = w->win.Get()) r->Show();
                      rows(w->childWins, true);
                      if (engine::GameObject* c = w->claim.Get()) c->SetActive(true);
                      // The mission was set just for this pose; clearing it keeps the next shot
                      // from seeing one in progress.
                      ui.currentMission = MissionType::None;
                  })});
    Gallery::Add({"uiWin2_intro", kBigCitySceneName, city([](UIGamePlayManager& hud, UIInstance& ui) {
                      UIWin* w = ui.uiWin2.Get();
                      if (!w) return;
                      hud.OffGameUI();
                      w->Init();
                      // The banners where they come to rest.
                      engine::Tweens::KillById(static_cast<const void*>(w));
                      // Just x is set; the banner keeps the height it was built with.
                      if (engine::RectTransform* t = w->title.Get()) t->anchoredPosition.x = UIWin::kTitleEndX;
                      if (engine::RectTransform* t = w->title2.Get()) t->anchoredPosition.x = UIWin::kTitle2EndX;
                  })});
    Gallery::Add({"uiFail", kBigCitySceneName, city([rows](UIGamePlayManager&, UIInstance& ui) {
                      UIFail* f = ui.uiFail.Get();
                      if (!f) return;
                      ui.currentMission = MissionType::Shipper;
                      f->Init(LoseReason::TimeOut);
                      engine::Tweens::KillById(static_cast<const void*>(f));
                      // The fail card is posed without a BEST badge.
                      rows(f->childWins, false);
                      if (engine::GameObject* c = f->claim.Get()) c->SetActive(true);
                      ui.currentMission = MissionType::None;
                  })});
}

}  // namespace ScreenBuilders
