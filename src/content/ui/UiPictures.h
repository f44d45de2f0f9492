#pragma once
// The game's generated pictures: rounded shapes, currency and lock icons, stars, arrows and the
// bike and outfit thumbnails, drawn into white-on-clear textures that images tint. Pictures are
// drawn only when a window presents frames; headless runs keep the sprite ids and sizes alone.
#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/render/Texture.h"

namespace UiPictures {

// Draws the picture named by `id` ("round_<w>x<h>_<r>", "coin", "gem", "lock", "star", "arrow",
// "video", "km", "hand", "check", "circle", "bike_<paint hex>", "outfit_<ItemType>_<hex>");
// null for a name it does not know.
std::shared_ptr<engine::Texture> Draw(const std::string& id);

// Whether Draw knows the name (checked without drawing).
bool Known(const std::string& id);

// Registers the picture with the canvas renderer once, when a window is up; false when the name
// is unknown (logged).
bool Ensure(const std::string& id);

}  // namespace UiPictures
