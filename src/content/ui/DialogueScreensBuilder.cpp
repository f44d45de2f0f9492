// The dialogue win (talk, chest, coins) and the dialogue fail screen of the UI root. The talk
// phase is laid out on a 1920 x 1080 frame held at the screen's centre, measured from the
// frame's top left: the title and the sponsor's bubble stand left of the frame's middle, so the
// car's win camera shows on the right.
#include <string>

#include "content/ui/ScreenBuilders.h"
#include "content/ui/Theme.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIParticleImage.h"
#include "platform/ui/UiFactory.h"
#include "screens/UIInstance.h"
#include "screens/UILose.h"
#include "screens/UIWinTalk.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace UiTheme;

namespace ScreenBuilders {
namespace {

// A node of the frame, placed by its centre from the frame's top left.
GameObject* FromTopLeft(GameObject* go) {
    // Changes anchors and pivot but not the size. Afterwards anchoredPosition gives the node's
    // centre measured from the parent's top left corner, with y negative going down: (300, -200)
    // is 300 right and 200 below it.
    auto* rt = engine::RectTransform::Ensure(go);
    rt->anchorMin = rt->anchorMax = {0.0f, 1.0f};
    rt->pivot = {0.5f, 0.5f};
    return go;
}

// Makes an emitter at the parent's centre that serves both for a single puff and for a steady
// glitter. Callers adjust speed, size or position on the result.
engine::UIParticleImage* Sparkles(const std::string& name, GameObject* parent, Vector2 size, Color colour, int burst,
                                  float rate) {
    GameObject* go = engine::UiFactory::Node(name, parent, size);
    auto* p = go->AddComponent<engine::UIParticleImage>();
    p->raycastTarget = false;
    p->burst = burst;
    p->rate = rate;
    // A rate of 0 means a single burst: the firework passes 60 and 0 and does not loop, while the
    // chest's sparkle passes 50 and 12 and keeps going.
    p->loop = rate > 0.0f;
    // Runs on game time, so the effect slows or stops with the time scale.
    p->unscaledTime = false;
    p->startColor = colour;
    // The same colour with zero alpha, so particles fade out without changing hue.
    p->endColor = {colour.r, colour.g, colour.b, 0.0f};
    p->startSize = 22.0f;
    p->endSize = 6.0f;
    p->startSpeed = 420.0f;
    p->lifetime = 0.8f;
    return p;
}

// Returns the track and hands its fill image back through `fillOut`, which must not be null here.
// The image is looked up by the child name "fill", so this depends on how Bar() names its parts.
engine::Image* FilledBar(GameObject* parent, Vector2 size, Vector2 pos, Color colour, engine::Image** fillOut) {
    engine::Image* track = Bar("bar", parent, size, pos, colour);
    *fillOut = track->gameObject()->transform().Find("fill")->gameObject()->GetComponent<engine::Image>();
    return track;
}

// Builds the talk phase and gives `w` the pieces it works with: the sweep, the title with its bar
// and firework, and the bubble. Title and bubble get no resting place here; they are left at zero
// offset from the frame's corner, and `w` has to position them.
void BuildTalk(GameObject* screen, UIWinTalk& w) {
    GameObject* frame = engine::UiFactory::Node("frame", screen, kReference);
    GameObject* zero = engine::UiFactory::Stretched("uIWinPhaseZero", frame);
    w.uIWinPhaseZero = zero;

    // The sweep of light across the title as the screen opens.
    GameObject* vfxGo = engine::UiFactory::Node("vfx", zero, {260.0f, 260.0f});
    Anchor(vfxGo, {0.0f, 0.5f});
    // Set after Anchor so that the node is placed by its own centre; moving w.vfx then moves the
    // middle of the glow.
    engine::RectTransform::Of(vfxGo)->pivot = {0.5f, 0.5f};
    auto* sweep = vfxGo->AddComponent<engine::UIParticleImage>();
    sweep->raycastTarget = false;
    // No opening burst, just a steady stream for as long as the sweep is active.
    sweep->burst = 0;
    sweep->rate = 70.0f;
    sweep->loop = true;
    sweep->unscaledTime = false;
    sweep->startColor = Palette::kGold;
    sweep->endColor = {1.0f, 0.9f, 0.5f, 0.0f};
    sweep->startSize = 26.0f;
    sweep->endSize = 4.0f;
    sweep->startSpeed = 160.0f;
    sweep->emitRadius = 120.0f;
    sweep->lifetime = 0.9f;
    w.vfx = engine::RectTransform::Of(vfxGo);

    engine::Image* titleBg = Panel("title", zero, {680.0f, 250.0f}, {}, Palette::kPanel, 30.0f);
    GameObject* t = FromTopLeft(titleBg->gameObject());
    Label("line1", t, "<b>MISSION</b>", {640.0f, 90.0f}, {0.0f, 62.0f}, Size::kTitle, Palette::kText);
    Label("line2", t, "<b>COMPLETE!</b>", {640.0f, 100.0f}, {0.0f, -22.0f}, 80, Palette::kGold);
    engine::Image* fill = nullptr;
    FilledBar(t, {560.0f, 22.0f}, {0.0f, -95.0f}, Palette::kGold, &fill);
    w.title = engine::RectTransform::Of(t);
    w.fill = fill;
    // A single burst of 60 from a small node at the title's centre, made faster, larger and
    // longer-lived than the Sparkles defaults.
    engine::UIParticleImage* fw = Sparkles("firework", t, {10.0f, 10.0f}, Palette::kGold, 60, 0.0f);
    fw->startSpeed = 900.0f;
    fw->startSize = 30.0f;
    fw->lifetime = 1.1f;
    // Negative y pulls the sparks down, so they arc instead of flying straight.
    fw->gravity = {0.0f, -500.0f};
    w.firework = fw;

    // The sponsor's bubble: a badge and the line, waiting above the frame until it speaks.
    engine::Image* bubble = Panel("talk", zero, {600.0f, 300.0f}, {}, {0.97f, 0.97f, 1.0f, 1.0f}, 40.0f);
    GameObject* b = FromTopLeft(bubble->gameObject());
    // The bubble's point, towards the car on the right.
    engine::Image* tail = Panel("tail", b, {70.0f, 70.0f}, {290.0f, -40.0f}, {0.97f, 0.97f, 1.0f, 1.0f}, 8.0f);
    // Turned by 45 degrees, the 70 wide square reaches about 49 from its centre. At x = 290 that
    // takes its corner a little under 40 past the bubble's edge at 300, which forms the point.
    tail->gameObject()->transform().SetLocalRotation(engine::Quat::Euler(0.0f, 0.0f, 45.0f));
    // Behind the bubble's other children; it shares the bubble's colour, so the part inside the
    // edge blends in.
    tail->gameObject()->transform().SetAsFirstSibling();
    engine::Image* badge = Panel("sponsor", b, {120.0f, 120.0f}, {-215.0f, 40.0f}, Palette::kBlue, 60.0f);
    Icon("star", badge->gameObject(), "star", {72.0f, 72.0f}, {}, Palette::kGold);
    Label("from", b, "<b>SPONSOR</b>", {200.0f, 40.0f}, {-215.0f, -60.0f}, Size::kSmall, Palette::kBlue);
    // Starts empty; the dark text colour is needed on the nearly white bubble.
    w.txtMess = Label("txtMess", b, "", {400.0f, 260.0f}, {90.0f, 0.0f}, Size::kHeading, Palette::kNight,
                      engine::TextAnchor::MiddleLeft);
    w.talk = engine::RectTransform::Of(b);
    w.sponsorLines = {"Incredible work, rookie!", "Phenomenal performance! Come take your price.",
                      "Fascinating drive, rookie! We have many thing to discuss.", "Wonderful skill! We can use that."};
    // The title was made before the bubble, so it is moved to the end to be drawn on top wherever
    // the two overlap.
    titleBg->gameObject()->transform().SetAsLastSibling();
}

// Builds the chest phase: the chest with the item behind the same spot, a progress bar with its
// percentage, and the two buttons. The phase is left hidden, and the caller stores the returned
// component and connects what follows it.
UIWinPhaseOne* BuildChest(GameObject* screen) {
    GameObject* phase = engine::UiFactory::Stretched("uIWinPhaseOne", screen);
    auto* one = phase->AddComponent<UIWinPhaseOne>();
    Backdrop(phase, {0.02f, 0.03f, 0.06f, 0.55f});
    engine::Image* card = Panel("card", phase, {900.0f, 860.0f}, {});
    GameObject* c = card->gameObject();
    Label("heading", c, "<b>SPONSOR GIFT</b>", {800.0f, 90.0f}, {0.0f, 360.0f}, Size::kTitle, Palette::kGold);

    // The chest: a box with its lid and lock; fades out as it opens on the item.
    GameObject* chest = engine::UiFactory::Node("chest", c, {360.0f, 300.0f}, {0.0f, 110.0f});
    // One group alpha fades box, lid, band and lock together instead of each picture by itself.
    chest->AddComponent<engine::CanvasGroup>();
    Panel("box", chest, {340.0f, 190.0f}, {0.0f, -50.0f}, {0.55f, 0.33f, 0.16f, 1.0f}, 20.0f);
    Panel("lid", chest, {360.0f, 100.0f}, {0.0f, 90.0f}, {0.66f, 0.41f, 0.2f, 1.0f}, 30.0f);
    Panel("band", chest, {50.0f, 290.0f}, {0.0f, 0.0f}, Palette::kGold, 10.0f);
    Icon("lock", chest, "lock", {70.0f, 70.0f}, {0.0f, 30.0f}, Palette::kNight);
    one->chest = engine::RectTransform::Of(chest);
    engine::Image* item = Icon("item", c, "paint", {240.0f, 240.0f}, {0.0f, 110.0f});
    // The item shares the chest's centre at (0, 110), so it stays hidden while the chest is
    // closed.
    item->gameObject()->SetActive(false);
    one->item = item;
    one->shiny = Sparkles("shiny", c, {10.0f, 10.0f}, Palette::kGold, 50, 12.0f);
    // Sparkles takes no position, so the emitter is moved onto the chest afterwards.
    engine::RectTransform::Of(one->shiny->gameObject())->anchoredPosition = {0.0f, 110.0f};

    engine::Image* fill = nullptr;
    FilledBar(c, {620.0f, 40.0f}, {0.0f, -110.0f}, Palette::kGreen, &fill);
    one->fill = fill;
    one->txtPercent = Label("txtPercent", c, "0%", {300.0f, 70.0f}, {0.0f, -175.0f}, Size::kHeading, Palette::kText);

    // The button's own caption is empty because the two labels below take its place.
    engine::Button* ads = Wire(IconButton("btnAds", c, {520.0f, 110.0f}, {0.0f, -275.0f}, "video", "", Palette::kPurple),
                               one, &UIWinPhaseOne::Click_Ads, "Click_Ads");
    GameObject* adsGo = ads->gameObject();
    one->btnAds = adsGo;
    // The labels `claim` and `getmore` lie on the same spot of the button, so one of them has to
    // be switched off to keep the text readable.
    one->claim = Label("claim", adsGo, "<b>CLAIM IT</b>", {380.0f, 100.0f}, {40.0f, 0.0f}, Size::kButton)->gameObject();
    one->getmore = Label("getmore", adsGo, "<b>OPEN NOW</b>", {380.0f, 100.0f}, {40.0f, 0.0f}, Size::kButton)->gameObject();
    engine::Button* no = Wire(Button("btnNoThanks", c, {320.0f, 70.0f}, {0.0f, -375.0f}, "No, thanks", Palette::kPanelLight,
                                     Size::kBody),
                              one, &UIWinPhaseOne::Click_Nothank, "Click_Nothank");
    one->btnNoThanks = no->gameObject();
    // Starts hidden, so at first the video button is the one choice on the card.
    no->gameObject()->SetActive(false);
    phase->SetActive(false);
    return one;
}

// Builds the coin phase: the total, the tripling button, the group of claim buttons and the coin
// burst. It is left hidden, like the chest phase, and is started through its Init.
UIWinPhaseTwo* BuildCoins(GameObject* screen) {
    GameObject* phase = engine::UiFactory::Stretched("uIWinPhaseTwo", screen);
    auto* two = phase->AddComponent<UIWinPhaseTwo>();
    Backdrop(phase, {0.02f, 0.03f, 0.06f, 0.55f});
    engine::Image* card = Panel("card", phase, {1000.0f, 760.0f}, {});
    GameObject* c = card->gameObject();
    Label("heading", c, "<b>YOUR REWARD</b>", {900.0f, 90.0f}, {0.0f, 300.0f}, Size::kTitle, Palette::kGold);
    Icon("coin", c, "coin", {110.0f, 110.0f}, {-170.0f, 150.0f});
    two->txtTotalReward = Label("txtTotalReward", c, "0", {420.0f, 120.0f}, {120.0f, 150.0f}, 84, Palette::kGold,
                                engine::TextAnchor::MiddleLeft);

    // The sparkles fly in from the card's left edge while the tripling button fills.
    GameObject* spawn = engine::UiFactory::Node("parSpawn", c, {60.0f, 60.0f});
    Anchor(spawn, {0.0f, 0.5f});
    // As with the title's sweep, the pivot is set after Anchor so that parSpawn is placed by its
    // centre.
    engine::RectTransform::Of(spawn)->pivot = {0.5f, 0.5f};
    auto* sp = spawn->AddComponent<engine::UIParticleImage>();
    sp->raycastTarget = false;
    sp->burst = 0;
    sp->rate = 60.0f;
    sp->loop = true;
    sp->unscaledTime = false;
    sp->startColor = Palette::kGold;
    sp->endColor = {1.0f, 0.8f, 0.2f, 0.0f};
    sp->startSize = 20.0f;
    sp->endSize = 4.0f;
    sp->startSpeed = 120.0f;
    sp->lifetime = 0.7f;
    two->parSpawn = engine::RectTransform::Of(spawn);

    engine::Text* x3 = nullptr;
    // IconButton returns its caption through &x3, so the tripled amount can be written on the
    // button later.
    engine::Button* triple = Wire(IconButton("btnClaimX3", c, {560.0f, 130.0f}, {0.0f, -10.0f}, "video", "0",
                                             Palette::kPurple, &x3),
                                  two, &UIWinPhaseTwo::ClickClaimX3, "ClickClaimX3");
    two->txtX3 = x3;
    auto* tripleImage = triple->gameObject()->GetComponent<engine::Image>();
    // With the Filled type the button's picture is drawn in proportion to its fill amount, so the
    // button doubles as its own progress bar. That is why btnClaimX3 holds the Image and not the
    // Button.
    tripleImage->type = engine::Image::Type::Filled;
    two->btnClaimX3 = tripleImage;
    Label("x3", c, "<b>x3</b>", {120.0f, 60.0f}, {330.0f, -10.0f}, Size::kHeading, Palette::kGold);

    // A common parent lets a single SetActive reveal the three buttons together. The lower two are
    // 400 wide at -215 and 215, which leaves 30 between them.
    GameObject* claim = engine::UiFactory::Node("claim", c, {900.0f, 240.0f}, {0.0f, -220.0f});
    two->claim = claim;
    Wire(Button("btnClaim", claim, {400.0f, 100.0f}, {0.0f, 55.0f}, "CLAIM", Palette::kGreen), two,
         &UIWinPhaseTwo::ClickClaim, "ClickClaim");
    Wire(Button("btnHome", claim, {400.0f, 86.0f}, {-215.0f, -60.0f}, "FREE RIDE", Palette::kPanelLight, Size::kBody), two,
         &UIWinPhaseTwo::MoveScene, "MoveScene");
    Wire(Button("btnNext", claim, {400.0f, 86.0f}, {215.0f, -60.0f}, "NEXT LEVEL", Palette::kAccent, Size::kBody), two,
         &UIWinPhaseTwo::ClickNext, "ClickNext");
    claim->SetActive(false);

    // Placed on the coin icon, at the same (-170, 150), so the coins seem to burst out of it.
    GameObject* burstObj = engine::UiFactory::Node("parCoin", c, {200.0f, 200.0f}, {-170.0f, 150.0f});
    auto* coins = burstObj->AddComponent<engine::UIParticleImage>();
    coins->raycastTarget = false;
    coins->burst = 30;
    // Equal start and end colours keep the coins solid until they vanish, unlike the fading
    // sparkles.
    coins->startColor = coins->endColor = Palette::kGold;
    coins->startSize = 34.0f;
    coins->endSize = 24.0f;
    coins->startSpeed = 900.0f;
    coins->gravity = {0.0f, -900.0f};
    two->parCoin = coins;
    phase->SetActive(false);
    return two;
}

// Builds the three phases on one screen in the order they play; later ones are drawn over earlier
// ones. The phases do not know each other, so the step from chest to coins is connected here.
void BuildWinTalk(GameObject* root, UIInstance& ui) {
    GameObject* screen = PanelNode("uiWinTalk", root, NavigationType::None);
    auto* w = screen->AddComponent<UIWinTalk>();
    ui.uiWinTalk = w;
    BuildTalk(screen, *w);
    UIWinPhaseOne* one = BuildChest(screen);
    UIWinPhaseTwo* two = BuildCoins(screen);
    w->uIWinPhaseOne = one;
    w->uIWinPhaseTwo = two;
    // The coin phase starts when the chest phase ends.
    engine::Ref<UIWinPhaseTwo> coins(two);
    // The reference is checked when the event fires, so a coin phase that is gone by then is
    // skipped and not called through a dead pointer.
    one->onPhaseEnd.Subscribe(two, [coins] {
        if (UIWinPhaseTwo* p = coins.Get()) p->Init();
    });
}

// Builds the fail screen: a dimmed backdrop, and on it a card with the consolation reward and the
// buttons.
void BuildLose(GameObject* root, UIInstance& ui) {
    GameObject* screen = PanelNode("uiLose", root, NavigationType::None);
    auto* lose = screen->AddComponent<UILose>();
    ui.uiLose = lose;
    Backdrop(screen, {0.02f, 0.03f, 0.06f, 0.7f});
    GameObject* middle = engine::UiFactory::Stretched("middle", screen);
    // The group sits on a node of its own beside the backdrop, so the card can fade while the
    // dimming stays as it is.
    lose->middle = middle->AddComponent<engine::CanvasGroup>();
    engine::Image* card = Panel("card", middle, {900.0f, 620.0f}, {250.0f, 0.0f});
    GameObject* c = card->gameObject();
    Label("heading", c, "<b>MISSION FAILED</b>", {820.0f, 100.0f}, {0.0f, 220.0f}, Size::kTitle, Palette::kRed);
    Label("rewardCaption", c, "YOU STILL EARN", {700.0f, 60.0f}, {0.0f, 120.0f}, Size::kBody, Palette::kTextDim);
    Icon("coin", c, "coin", {90.0f, 90.0f}, {-150.0f, 30.0f});
    lose->txtTotalReward = Label("txtTotalReward", c, "0", {380.0f, 100.0f}, {110.0f, 30.0f}, Size::kTitle, Palette::kGold,
                                 engine::TextAnchor::MiddleLeft);
    // Three buttons in a row: Restart comes first, the claim group 2 s later beside it.
    auto* restart = Wire(Button("btnRestart", c, {260.0f, 100.0f}, {-285.0f, -170.0f}, "RESTART", Palette::kBlue), lose,
                         &UILose::ClickRestart, "ClickRestart");
    lose->btnRestart = engine::RectTransform::Of(restart->gameObject());
    // The group is centred at 142.5 and its buttons at -142.5 and 142.5 inside it, so they land at
    // 0 and 285 on the card. With Restart at -285 that gives three 260 wide buttons with equal
    // gaps of 25.
    GameObject* claim = engine::UiFactory::Node("claim", c, {560.0f, 120.0f}, {142.5f, -170.0f});
    lose->claim = claim;
    Wire(Button("btnClaim", claim, {260.0f, 100.0f}, {-142.5f, 0.0f}, "CLAIM", Palette::kGreen), lose, &UILose::ClickClaim,
         "ClickClaim");
    Wire(Button("btnNext", claim, {260.0f, 100.0f}, {142.5f, 0.0f}, "SKIP LEVEL", Palette::kAccent, Size::kBody), lose,
         &UILose::ClickNext, "ClickNext");
    // Hidden at first, which leaves Restart alone in the row; showing the group reveals both of
    // its buttons.
    claim->SetActive(false);
}

}  // namespace

// Entry point for both screens; it fills in ui.uiWinTalk and ui.uiLose, so it has to run before
// other code uses them.
void BuildDialogueScreens(GameObject* root, UIInstance& ui) {
    BuildWinTalk(root, ui);
    BuildLose(root, ui);
}

}  // namespace ScreenBuilders
