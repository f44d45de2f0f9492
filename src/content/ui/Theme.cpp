/*
 * Turns sizes, colours and item kinds into picture names and builds the styled nodes that use
 * them. The sprite helpers all end in Picture, which asks UiPictures for the named picture and
 * returns an empty sprite if that fails. Panel, Button, Icon and Bar create a node through
 * UiFactory and then set sprite and colour, while Label styles a text node. The only state
 * involved is what UiPictures keeps, so the builders can be called in any order once a parent node
 * exists.
 */
#include "content/ui/Theme.h"

#include <cmath>
#include <cstdio>

#include "content/ui/UiPictures.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace UiTheme {

namespace {
// Clamps each channel to 0..1 and rounds it, so the result is always six digits and fits buf with
// its terminator. The accent colour 1.0, 0.54, 0.12 gives FF8A1F. Alpha is left out, so colours
// that differ only in alpha share a name.
std::string Hex(const Color& c) {
    auto ch = [](float v) { return static_cast<unsigned>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", ch(c.r), ch(c.g), ch(c.b));
    return buf;
}
}  // namespace

// The size goes only into the sprite and not to Ensure, so one name asked for in several sizes
// refers to the same picture.
engine::Sprite Picture(const std::string& name, Vector2 size) {
    if (!UiPictures::Ensure(name)) return {};
    return engine::Sprite{"ui/" + name, name, size};
}

// Size and radius are rounded to whole units for the name: 106 by 106 with radius 18 gives
// round_106x106_18. Sizes that round alike share a picture, while the sprite keeps the exact size.
engine::Sprite RoundRect(Vector2 size, float radius) {
    const int w = static_cast<int>(std::lround(size.x)), h = static_cast<int>(std::lround(size.y));
    const int r = static_cast<int>(std::lround(radius));
    return Picture("round_" + std::to_string(w) + "x" + std::to_string(h) + "_" + std::to_string(r), size);
}

// The fill colour becomes part of the name, so each colour is a picture of its own. Its alpha is
// lost in Hex.
engine::Sprite RoundRect(Vector2 size, float radius, const Color& fill) {
    const int w = static_cast<int>(std::lround(size.x)), h = static_cast<int>(std::lround(size.y));
    const int r = static_cast<int>(std::lround(radius));
    return Picture("round_" + std::to_string(w) + "x" + std::to_string(h) + "_" + std::to_string(r) + "_" + Hex(fill), size);
}

engine::Sprite BikeThumb(const Color& paint) { return Picture("bike_" + Hex(paint), {256.0f, 256.0f}); }

engine::Sprite OutfitThumb(ItemType kind, const Color& colour) {
    return Picture("outfit_" + game_types::Name(kind) + "_" + Hex(colour), {160.0f, 160.0f});
}

// A kind without a case gets an empty sprite, so a new currency needs a line here.
engine::Sprite CurrencyIcon(UnlockType kind) {
    switch (kind) {
        case UnlockType::Coins: return Picture("coin");
        case UnlockType::Gems: return Picture("gem");
        case UnlockType::Ads: return Picture("video");
        case UnlockType::Km: return Picture("km");
        default: return {};
    }
}

// Equal minimum and maximum anchors pin the node to a point, so it does not stretch with its
// parent. anchoredPosition is left alone and now counts from the new point.
GameObject* Anchor(GameObject* go, Vector2 anchor) {
    auto* rt = engine::RectTransform::Ensure(go);
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    return go;
}

engine::Image* Panel(const std::string& name, GameObject* parent, Vector2 size, Vector2 pos, Color colour,
                     float radius) {
    engine::Image* img = engine::UiFactory::ImageNode(name, parent, size, pos);
    img->SetSprite(RoundRect(size, radius));
    img->color = colour;
    return img;
}

engine::Image* Backdrop(GameObject* parent, Color colour) {
    GameObject* go = engine::UiFactory::Stretched("backdrop", parent);
    auto* img = go->AddComponent<engine::Image>();
    img->color = colour;
    return img;
}

// Never a raycast target, so a caption does not take the tap meant for the button under it.
engine::Text* Label(const std::string& name, GameObject* parent, const std::string& text, Vector2 size, Vector2 pos,
                    int fontSize, Color colour, engine::TextAnchor align) {
    engine::Text* t = engine::UiFactory::TextNode(name, parent, text, size);
    t->GetComponent<engine::RectTransform>()->anchoredPosition = pos;
    t->color = colour;
    t->alignment = align;
    t->SetFontSize(fontSize);
    t->raycastTarget = false;
    return t;
}

engine::Button* Button(const std::string& name, GameObject* parent, Vector2 size, Vector2 pos,
                       const std::string& caption, Color colour, int fontSize) {
    engine::Button* b = engine::UiFactory::ButtonNode(name, parent, size, pos);
    auto* img = b->GetComponent<engine::Image>();
    // The radius is capped at 35% of the height, so low buttons keep their shape: 110 high gets
    // the full 22, 40 high gets 14.
    img->SetSprite(RoundRect(size, std::fmin(Size::kRadius, size.y * 0.35f)));
    img->color = colour;
    if (!caption.empty()) Label("label", b->gameObject(), "<b>" + caption + "</b>", size - Vector2{16.0f, 8.0f}, {}, fontSize);
    return b;
}

// Passes Button an empty caption, so the label made here is the only one. At 260 by 110 the icon
// is 68.2 wide and starts 18 from the left edge; the text box is 151.8 wide, starts 12 after the
// icon and ends 10 before the right edge.
engine::Button* IconButton(const std::string& name, GameObject* parent, Vector2 size, Vector2 pos,
                           const std::string& icon, const std::string& caption, Color colour, engine::Text** captionOut) {
    engine::Button* b = Button(name, parent, size, pos, "", colour);
    const float side = size.y * 0.62f;
    Icon("icon", b->gameObject(), icon, {side, side}, {-size.x * 0.5f + side * 0.5f + 18.0f, 0.0f});
    engine::Text* t = Label("label", b->gameObject(), "<b>" + caption + "</b>", {size.x - side - 40.0f, size.y - 8.0f},
                            {side * 0.5f + 10.0f, 0.0f}, Size::kButton);
    if (captionOut) *captionOut = t;
    return b;
}

engine::Image* Icon(const std::string& name, GameObject* parent, const std::string& picture, Vector2 size, Vector2 pos,
                    Color tint) {
    engine::Image* img = engine::UiFactory::ImageNode(name, parent, size, pos);
    img->SetSprite(Picture(picture, size));
    img->color = tint;
    img->raycastTarget = false;
    return img;
}

// Returns the track, so callers reach the fill through its child. Half the height as radius makes
// the ends round, and the fill starts at 0, which shows an empty bar until an amount is set.
engine::Image* Bar(const std::string& name, GameObject* parent, Vector2 size, Vector2 pos, Color fillColour) {
    engine::Image* track = Panel(name, parent, size, pos, Palette::kTrack, size.y * 0.5f);
    track->raycastTarget = false;
    engine::Image* fill = engine::UiFactory::ImageNode("fill", track->gameObject(), size);
    fill->SetSprite(RoundRect(size, size.y * 0.5f));
    fill->type = engine::Image::Type::Filled;
    fill->color = fillColour;
    fill->raycastTarget = false;
    fill->SetFillAmount(0.0f);
    return track;
}

}  // namespace UiTheme
