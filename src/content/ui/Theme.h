#pragma once
// The game's one visual language: palette, text sizes, and the builders every screen and popup
// uses for panels, buttons, labels and icons. Landscape screens are laid out on a 1920 x 1080
// canvas that matches the window's height, so anchored edges follow a wider phone or a 4:3 one.
#include <string>

#include "data/GameTypes.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace UiTheme {

namespace Palette {
inline constexpr engine::Color kBackdrop{0.04f, 0.05f, 0.09f, 0.82f};   // behind popups
inline constexpr engine::Color kNight{0.06f, 0.08f, 0.14f, 1.0f};       // full-screen backgrounds
inline constexpr engine::Color kPanel{0.11f, 0.13f, 0.2f, 0.94f};       // cards and bars
inline constexpr engine::Color kPanelLight{0.18f, 0.21f, 0.3f, 1.0f};   // cells, tabs off
inline constexpr engine::Color kTrack{0.18f, 0.2f, 0.28f, 1.0f};        // bar tracks
inline constexpr engine::Color kAccent{1.0f, 0.54f, 0.12f, 1.0f};       // the brand orange: main actions
inline constexpr engine::Color kAccentDark{0.78f, 0.36f, 0.04f, 1.0f};
inline constexpr engine::Color kBlue{0.16f, 0.52f, 0.96f, 1.0f};        // secondary actions, selection
inline constexpr engine::Color kGreen{0.2f, 0.74f, 0.36f, 1.0f};        // owned, done, claim
inline constexpr engine::Color kRed{0.88f, 0.24f, 0.26f, 1.0f};         // repair, danger
inline constexpr engine::Color kPurple{0.56f, 0.32f, 0.92f, 1.0f};      // videos
inline constexpr engine::Color kGold{1.0f, 0.8f, 0.2f, 1.0f};           // coins, stars
inline constexpr engine::Color kGem{0.35f, 0.85f, 1.0f, 1.0f};          // gems
inline constexpr engine::Color kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color kTextDim{0.68f, 0.72f, 0.82f, 1.0f};
inline constexpr engine::Color kDisabled{0.32f, 0.34f, 0.4f, 1.0f};
}  // namespace Palette

namespace Size {
inline constexpr int kTitle = 64;
inline constexpr int kHeading = 44;
inline constexpr int kButton = 36;
inline constexpr int kBody = 30;
inline constexpr int kSmall = 24;
inline constexpr float kRadius = 22.0f;  // panel corners
}  // namespace Size

inline constexpr engine::Vector2 kReference{1920.0f, 1080.0f};

// A sprite of a generated picture ("coin", "round_400x120_22", ...); the picture is drawn when
// a window is up. An unknown name gives an empty sprite and a warning.
engine::Sprite Picture(const std::string& name, engine::Vector2 size = {128.0f, 128.0f});
engine::Sprite RoundRect(engine::Vector2 size, float radius = Size::kRadius);
// The same in a colour of its own, for sprites that swap colour (claim buttons, tabs, bar fills).
engine::Sprite RoundRect(engine::Vector2 size, float radius, const engine::Color& fill);
engine::Sprite BikeThumb(const engine::Color& paint);
engine::Sprite OutfitThumb(ItemType kind, const engine::Color& colour);
engine::Sprite CurrencyIcon(UnlockType kind);

// Anchors: one of the nine points of the parent (0..1 each way), the node's pivot goes with it.
engine::GameObject* Anchor(engine::GameObject* go, engine::Vector2 anchor);

// A rounded panel of the palette colour.
engine::Image* Panel(const std::string& name, engine::GameObject* parent, engine::Vector2 size,
                     engine::Vector2 pos = {0.0f, 0.0f}, engine::Color colour = Palette::kPanel,
                     float radius = Size::kRadius);
// A full-screen dim layer (blocks the screen below).
engine::Image* Backdrop(engine::GameObject* parent, engine::Color colour = Palette::kBackdrop);
engine::Text* Label(const std::string& name, engine::GameObject* parent, const std::string& text,
                    engine::Vector2 size, engine::Vector2 pos = {0.0f, 0.0f}, int fontSize = Size::kBody,
                    engine::Color colour = Palette::kText, engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// A rounded button with a bold caption in its child "label" (none when the caption is empty).
engine::Button* Button(const std::string& name, engine::GameObject* parent, engine::Vector2 size,
                       engine::Vector2 pos, const std::string& caption, engine::Color colour = Palette::kAccent,
                       int fontSize = Size::kButton);
// A button showing an icon left of its caption (price buttons: coin, gem, video).
engine::Button* IconButton(const std::string& name, engine::GameObject* parent, engine::Vector2 size,
                           engine::Vector2 pos, const std::string& icon, const std::string& caption,
                           engine::Color colour, engine::Text** captionOut = nullptr);
engine::Image* Icon(const std::string& name, engine::GameObject* parent, const std::string& picture,
                    engine::Vector2 size, engine::Vector2 pos = {0.0f, 0.0f}, engine::Color tint = engine::Color::white());
// A horizontal bar: track with a filled child "fill" growing from the left.
engine::Image* Bar(const std::string& name, engine::GameObject* parent, engine::Vector2 size, engine::Vector2 pos,
                   engine::Color fillColour);

}  // namespace UiTheme
