/*
 * Builds the UI tree of a native ad view and points each field of its AdmobNativeController at the
 * widget that field fills. BuildNativeAdView makes the root and controller first, copies the
 * options onto the controller, then lays out a card for the chosen layout; texts go through Label
 * and the rating through Stars. RegisterNativeAdTemplates wraps the same builder in two factories,
 * so a view made from a template and one built directly differ only in their options. Positions
 * are offsets from the centre of the card, which is why left and lower parts have negative
 * coordinates.
 */
#include "content/NativeAdTemplates.h"

#include "content/ui/Theme.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

using Vantorix::Base::Ads::AdmobNativeController;
using engine::GameObject;
using engine::UiFactory;
using engine::Vector2;

namespace {

const engine::Color kCard{0.96f, 0.96f, 0.94f, 1.0f};
const engine::Color kInk{0.12f, 0.13f, 0.16f, 1.0f};
const engine::Color kMuted{0.38f, 0.4f, 0.46f, 1.0f};
const engine::Color kAccent = UiTheme::Palette::kAccent;
const engine::Color kBadge = UiTheme::Palette::kGold;

// A text the ad fills; it stays a click target, as every registered asset of a native ad is.
engine::Text* Label(const char* name, GameObject* parent, Vector2 size, Vector2 pos, int fontSize, engine::Color c,
                    engine::TextAnchor align = engine::TextAnchor::MiddleLeft) {
    engine::Text* t = UiTheme::Label(name, parent, "", size, pos, fontSize, c, align);
    t->raycastTarget = true;
    return t;
}

// The rating bar of the theme: its "fill" child shows the rating.
engine::Image* Stars(GameObject* parent, Vector2 size, Vector2 pos) {
    // Relies on UiTheme::Bar giving the bar a child called "fill" with an Image on it. The caller
    // gets that child's Image rather than the bar, because starFilling has to point at the part
    // that shows the rating.
    engine::Image* bar = UiTheme::Bar("starBar", parent, size, pos, UiTheme::Palette::kGold);
    bar->color = engine::Color{0.8f, 0.8f, 0.78f, 1.0f};
    return bar->gameObject()->FindChild("fill")->GetComponent<engine::Image>();
}

}  // namespace

AdmobNativeController* BuildNativeAdView(GameObject* parent, const NativeAdViewOptions& o) {
    const bool rect = o.layout == NativeAdLayout::Rectangle;
    // The root, the card and the badge all take this size. The badge offsets below keep it 4 units
    // inside the top left corner: for the rectangle its centre is at (-270, 231), and half of 52
    // by 30 puts its edges at -296 and 246 against card edges of -300 and 250.
    const Vector2 size = rect ? Vector2{600.0f, 500.0f} : Vector2{1000.0f, 150.0f};
    GameObject* root = UiFactory::Node(o.name, parent, size);
    auto* view = root->AddComponent<AdmobNativeController>();
    view->_order = o.order;
    view->positionNative = o.positionNative;
    view->isShowOnLoaded = o.isShowOnLoaded;
    view->isShowOnLoadFailed = o.isShowOnLoadFailed;

    // Everything below is parented to this card and not to the root, so switching the card hides
    // the whole ad while the root and its controller stay active.
    engine::Image* card = UiTheme::Panel("container", root, size, {0.0f, 0.0f}, kCard, 18.0f);
    GameObject* c = card->gameObject();
    view->container = c;
    view->defaultAdImageSprite = engine::Sprite{"native_default_image", "native_default_image", {240.0f, 126.0f}};
    view->defaultAdIconSprite = engine::Sprite{"native_default_icon", "native_default_icon", {64.0f, 64.0f}};
    view->defaultAdChoiceSprite = engine::Sprite{"native_default_adchoices", "native_default_adchoices", {24.0f, 24.0f}};

    if (rect) {
        // The image covers y from -10 to 240, leaving a 10 unit margin under the card's top edge
        // at 250. The other parts share the space below it, so a taller image means moving them
        // down too.
        engine::Image* image = UiFactory::ImageNode("adImage", c, {580.0f, 250.0f}, {0.0f, 115.0f});
        view->adImage = image;
        // The image gets its own collider next to the Image; the banner has neither.
        view->adImageCollider = image->gameObject()->AddComponent<engine::BoxCollider2D>();
        view->adIcon = UiFactory::ImageNode("adIcon", c, {80.0f, 80.0f}, {-250.0f, -60.0f});
        view->adHeadline = Label("adHeadline", c, {460.0f, 44.0f}, {50.0f, -40.0f}, 32, kInk);
        view->advertiser = Label("advertiser", c, {460.0f, 32.0f}, {50.0f, -80.0f}, 24, kMuted);
        view->adBody = Label("adBody", c, {560.0f, 40.0f}, {0.0f, -130.0f}, 22, kMuted);
        view->starFilling = Stars(c, {150.0f, 26.0f}, {-205.0f, -200.0f});
        view->price = Label("price", c, {120.0f, 36.0f}, {-60.0f, -200.0f}, 24, kInk);
        view->store = Label("store", c, {160.0f, 30.0f}, {-60.0f, -232.0f}, 20, kMuted);
        engine::Image* cta = UiTheme::Panel("callToAction", c, {200.0f, 70.0f}, {180.0f, -205.0f}, kAccent, 20.0f);
        view->callToAction = cta;
        view->callToActionText = Label("callToActionText", cta->gameObject(), {190.0f, 60.0f}, {0.0f, 0.0f}, 30,
                                       engine::Color::white(), engine::TextAnchor::MiddleCenter);
        view->adChoice = UiFactory::ImageNode("adChoice", c, {28.0f, 28.0f}, {280.0f, 234.0f});
    } else {
        // The strip is only 150 high, so it has no adImage, adImageCollider, price or store, and
        // those controller fields keep their initial values. Code that fills the view has to cope
        // with both sets of fields.
        view->adIcon = UiFactory::ImageNode("adIcon", c, {110.0f, 110.0f}, {-430.0f, 0.0f});
        view->adHeadline = Label("adHeadline", c, {560.0f, 44.0f}, {-70.0f, 40.0f}, 32, kInk);
        view->adBody = Label("adBody", c, {560.0f, 36.0f}, {-70.0f, -2.0f}, 22, kMuted);
        // Stars and advertiser share one row: the bar ends at x = -200 and the advertiser text
        // starts at -170.
        view->starFilling = Stars(c, {150.0f, 26.0f}, {-275.0f, -45.0f});
        view->advertiser = Label("advertiser", c, {380.0f, 30.0f}, {20.0f, -45.0f}, 22, kMuted);
        engine::Image* cta = UiTheme::Panel("callToAction", c, {220.0f, 80.0f}, {360.0f, 0.0f}, kAccent, 22.0f);
        view->callToAction = cta;
        view->callToActionText = Label("callToActionText", cta->gameObject(), {210.0f, 70.0f}, {0.0f, 0.0f}, 30,
                                       engine::Color::white(), engine::TextAnchor::MiddleCenter);
        view->adChoice = UiFactory::ImageNode("adChoice", c, {28.0f, 28.0f}, {482.0f, 57.0f});
    }
    // The "Ad" badge real native templates must show.
    engine::Image* badge =
        UiTheme::Panel("adBadge", c, {52.0f, 30.0f}, {-size.x / 2 + 30.0f, size.y / 2 - 19.0f}, kBadge, 8.0f);
    badge->raycastTarget = false;
    Label("label", badge->gameObject(), {52.0f, 30.0f}, {0.0f, 0.0f}, 20, kInk, engine::TextAnchor::MiddleCenter)
        ->SetText("<b>Ad</b>");
    return view;
}

void RegisterNativeAdTemplates() {
    // Only name and layout are given, so the remaining options take the defaults of
    // NativeAdViewOptions: order One, position "default", shown once loaded and not shown after a
    // failed load.
    engine::Templates::Register(kNativeAdRectangleTemplate, [](GameObject* parent) {
        return BuildNativeAdView(parent, {"nativeAds", NativeAdLayout::Rectangle})->gameObject();
    });
    engine::Templates::Register(kNativeAdBannerTemplate, [](GameObject* parent) {
        return BuildNativeAdView(parent, {"nativeAds", NativeAdLayout::Banner})->gameObject();
    });
}
