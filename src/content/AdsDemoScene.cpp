/*
 * Builds the ads test scene in code and hands the finished widgets to a DemoManager, which holds
 * the buttons, the dropdown, the two native views and the movable picture. Helpers place the
 * widgets on a grid of rows and columns, and Row returns its buttons in the order they were
 * described, so BuildDemo wires them up by index. Before any of that, BuildDemo creates the
 * overlays, the event system and the ads manager if they do not exist yet. Registration adds the
 * scene and three gallery shots, which find the DemoManager at run time and call into it.
 */
#include "content/AdsDemoScene.h"

#include <string>
#include <vector>

#include "ads/AdmobNetworkController.h"
#include "ads/AdsManager.h"
#include "ads/DemoManager.h"
#include "base/UIToatsController.h"
#include "content/NativeAdTemplates.h"
#include "content/SplashScene.h"
#include "content/ui/Gallery.h"
#include "content/ui/Theme.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

using namespace Vantorix::Base::Ads;
using engine::GameObject;
using engine::UiFactory;
using engine::Vector2;

namespace {

namespace Palette = UiTheme::Palette;
const engine::Color kNight = Palette::kNight;
const engine::Color kButton = Palette::kPanelLight;
const engine::Color kAccent = Palette::kAccent;
const engine::Color kMuted = Palette::kTextDim;

// The grid in canvas units, measured from the centre of a 1920 by 1080 canvas. Buttons are 190
// wide and step by 210, which leaves a gap of 20 between neighbours.
constexpr float kRowTop = 400.0f;
constexpr float kRowStep = 95.0f;
constexpr float kFirstButtonX = -575.0f;
constexpr float kButtonStep = 210.0f;

engine::Text* Label(const std::string& name, GameObject* parent, const std::string& text, Vector2 size, Vector2 pos,
                    int fontSize, engine::Color color, engine::TextAnchor align = engine::TextAnchor::MiddleLeft) {
    return UiTheme::Label(name, parent, text, size, pos, fontSize, color, align);
}

// The default size is one grid cell; a caller that passes a wider size must centre the button over
// the columns it is to cover.
engine::Button* DemoButton(const std::string& name, GameObject* parent, const std::string& text, Vector2 pos,
                           Vector2 size = {190.0f, 70.0f}, engine::Color color = kButton) {
    return UiTheme::Button(name, parent, size, pos, text, color, UiTheme::Size::kSmall + 4);
}

// Rows count downwards from the top: row 0 sits at y 400, row 1 at 305 and row 8 at -360.
float RowY(int row) { return kRowTop - kRowStep * static_cast<float>(row); }

// One row: its title, then buttons left to right.
std::vector<engine::Button*> Row(GameObject* panel, int row, const std::string& title,
                                 const std::vector<std::pair<std::string, std::string>>& buttons) {
    Label("row_" + std::to_string(row), panel, title, {260.0f, 60.0f}, {-790.0f, RowY(row)}, 30, kMuted);
    std::vector<engine::Button*> out;
    // Button i is centred at -575 + 210 * i, so three buttons stand at -575, -365 and -155. The
    // result keeps the order of the input list, and callers index into it without a bounds check,
    // so a row's list and the lines that read it must change together.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        out.push_back(DemoButton(buttons[i].first, panel, buttons[i].second,
                                 {kFirstButtonX + kButtonStep * static_cast<float>(i), RowY(row)}));
    return out;
}

// Builds the closed face first, then hangs the dropdown, its caption and its list on that same
// object, so moving the face moves the whole control.
engine::Dropdown* AnchorDropdown(GameObject* panel, Vector2 pos) {
    engine::Image* face = UiTheme::Panel("MrecPosDropdown", panel, {400.0f, 70.0f}, pos, kButton, 22.0f);
    GameObject* go = face->gameObject();
    auto* dd = go->AddComponent<engine::Dropdown>();
    // The entries follow the order of the anchors, None first.
    for (int i = 0; i <= static_cast<int>(MrecPos::BottomRight); ++i) dd->options.push_back(ToString(static_cast<MrecPos>(i)));
    dd->captionText = Label("label", go, "", {380.0f, 70.0f}, {0.0f, 0.0f}, 28, engine::Color::white(),
                            engine::TextAnchor::MiddleCenter);
    // At 50 units an entry, the list panel of height 500 has room for ten entries.
    dd->itemHeight = 50.0f;
    // The list opens upwards, over the rows above it.
    engine::Image* list = UiTheme::Panel("list", go, {400.0f, 500.0f}, {0.0f, 35.0f + 250.0f}, Palette::kPanel, 12.0f);
    // The list's centre is 285 above the face's: half the face's height (35) plus half the list's
    // (250), so its lower edge meets the top of the face.
    dd->listRoot = list->gameObject();
    return dd;
}

void BuildDemo() {
    // Each of these three is created only when none exists yet, so the scene works both when
    // started directly and when entered after another scene has already set them up.
    if (!UIToatsController::instance()) BuildGlobalOverlays();
    if (!engine::EventSystem::current()) UiFactory::EventSystemObject();
    if (!AdsManager::HasInstance()) {
        GameObject* go = GameObject::Create("AdsManager");
        go->AddComponent<AdsManager>();
        // The network controller is made a child of the manager's object, so the two share one
        // lifetime.
        GameObject* net = GameObject::Create("AdmobNetworkController", go);
        net->AddComponent<AdmobNetworkController>()->networkType = AdsNetworks::Admob;
    }

    GameObject* root = UiFactory::Canvas("AdsDemo", {1920.0f, 1080.0f}, 1.0f);
    UiFactory::Stretched("background", root)->AddComponent<engine::Image>()->color = kNight;
    Label("title", root, "<b>ADS <color=#FF8A1F>DEMO</color></b>", {800.0f, 90.0f}, {-500.0f, 480.0f}, 64,
          engine::Color::white());

    GameObject* panel = UiFactory::Node("panel", root, {1920.0f, 1080.0f});
    auto* demo = panel->AddComponent<DemoManager>();
    // Centred halfway between the first two columns and 400 wide, the button spans -670 to -270,
    // exactly the outer edges of the two buttons in the rows below.
    demo->initBtn = DemoButton("initBtn", panel, "INIT ADS", {kFirstButtonX + kButtonStep * 0.5f, RowY(0)},
                               {400.0f, 70.0f}, kAccent);
    // This row is laid out by hand, because Row makes buttons of the default size and colour and
    // this one is wider and accented.
    Label("row_0", panel, "Ads stack", {260.0f, 60.0f}, {-790.0f, RowY(0)}, 30, kMuted);
    auto inter = Row(panel, 1, "Interstitial", {{"loadInterstitialBtn", "LOAD"}, {"showInterstitialBtn", "SHOW"}});
    demo->loadInterstitialBtn = inter[0];
    demo->showInterstitialBtn = inter[1];
    auto rewarded = Row(panel, 2, "Rewarded", {{"loadRewardedBtn", "LOAD"}, {"showRewardedBtn", "SHOW"}});
    demo->loadRewardedBtn = rewarded[0];
    demo->showRewardedBtn = rewarded[1];
    auto appOpen = Row(panel, 3, "App open", {{"loadAppOpenBtn", "LOAD"}, {"showAppOpenBtn", "SHOW"}});
    demo->loadAppOpenBtn = appOpen[0];
    demo->showAppOpenBtn = appOpen[1];
    auto banner = Row(panel, 4, "Banner", {{"loadBannerBtn", "LOAD"}, {"showBannerBtn", "SHOW"}, {"hideBannerBtn", "HIDE"}});
    demo->loadBannerBtn = banner[0];
    demo->showBannerBtn = banner[1];
    demo->hideBannerBtn = banner[2];
    auto mrec = Row(panel, 5, "MREC", {{"loadMrecBtn", "LOAD"}, {"showMrecBtn", "SHOW"}, {"hideMrecBtn", "HIDE"}});
    demo->loadMrecBtn = mrec[0];
    demo->showMrecBtn = mrec[1];
    demo->hideMrecBtn = mrec[2];
    Label("row_6", panel, "MREC anchor", {260.0f, 60.0f}, {-790.0f, RowY(6)}, 30, kMuted);
    // Placed in the third column, at x -155, because the anchor dropdown takes up the first two
    // columns of this row.
    demo->testBtn = DemoButton("testBtn", panel, "TEST", {kFirstButtonX + kButtonStep * 2.0f, RowY(6)});
    auto overlay = Row(panel, 7, "Native overlay",
                       {{"loadNativeOverlayBtn", "LOAD"}, {"showNativeOverlayBtn", "SHOW"}, {"hideNativeOverlayBtn", "HIDE"}});
    demo->loadNativeOverlayBtn = overlay[0];
    demo->showNativeOverlayBtn = overlay[1];
    demo->hideNativeOverlayBtn = overlay[2];
    auto native = Row(panel, 8, "Native views", {{"loadNativeBtn", "LOAD"}, {"showNativeBtn", "SHOW"}, {"hideNativeBtn", "HIDE"}});
    demo->loadNativeBtn = native[0];
    demo->showNativeBtn = native[1];
    demo->hideNativeBtn = native[2];
    // Built after the rows so its open list draws over them.
    demo->MrecPosDropdown = AnchorDropdown(panel, {kFirstButtonX + kButtonStep * 0.5f, RowY(6)});

    // The two native views and the picture the test button moves.
    GameObject* views = UiFactory::Node("views", root, {1920.0f, 1080.0f});
    // Under the views: what brings them up (they cover it once shown).
    Label("viewsHint", views, "INIT ADS, then LOAD on \"Native views\"", {600.0f, 50.0f}, {320.0f, 150.0f}, 26,
          kMuted, engine::TextAnchor::MiddleCenter);
    // Both views are created here and passed to the DemoManager below; until something is loaded
    // into them, the hint label behind them tells the user which buttons to press.
    AdmobNativeController* rect = BuildNativeAdView(views, {"nativeAdsMrec", NativeAdLayout::Rectangle});
    rect->GetComponent<engine::RectTransform>()->anchoredPosition = {320.0f, 150.0f};
    AdmobNativeController* strip = BuildNativeAdView(views, {"nativeAdsBanner", NativeAdLayout::Banner});
    strip->GetComponent<engine::RectTransform>()->anchoredPosition = {450.0f, -330.0f};
    demo->nativeAdsMrec = rect;
    demo->nativeAdsBanner = strip;
    Label("viewsTitle", views, "Native ad views", {600.0f, 50.0f}, {320.0f, 445.0f}, 30, kMuted,
          engine::TextAnchor::MiddleCenter);
    engine::Image* picture = UiTheme::Panel("image", views, {300.0f, 250.0f}, {800.0f, 150.0f}, kAccent, 16.0f);
    // Half transparent, so whatever lies under the picture still shows through it.
    picture->color = engine::Color{kAccent.r, kAccent.g, kAccent.b, 0.5f};
    // Without this the picture would catch pointer input meant for what lies beneath it.
    picture->raycastTarget = false;
    Label("label", picture->gameObject(), "MREC spot", {300.0f, 60.0f}, {0.0f, 0.0f}, 30, engine::Color::white(),
          engine::TextAnchor::MiddleCenter);
    demo->image = picture;
}

// Looked up afresh on each call rather than cached, since the object belongs to the scene and a
// rebuilt scene has a new one. The gallery steps test the result, so a step without a DemoManager
// does nothing.
DemoManager* Demo() { return engine::FindObjectOfType<DemoManager>(); }

}  // namespace

void RegisterAdsDemoScene() {
    engine::SceneManager::Register(kAdsDemoSceneName, BuildDemo);
    // The gallery's shots run in order in the same scene: start the stack, then bring up both
    // native views, then open the anchor list.
    Gallery::Add({"ads_demo", kAdsDemoSceneName, [] {
                      if (DemoManager* d = Demo()) d->InitAdsManager();
                  }, "AdsDemo"});
    Gallery::Add({"ads_demo_native_views", kAdsDemoSceneName, [] {
                      if (DemoManager* d = Demo()) d->LoadNative();
                  }, "AdsDemo"});
    Gallery::Add({"ads_demo_anchor_list", kAdsDemoSceneName, [] {
                      if (DemoManager* d = Demo())
                          if (auto* dd = d->MrecPosDropdown.Get()) dd->Show();
                  }, "AdsDemo"});
}
