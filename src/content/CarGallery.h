#pragma once
// The gallery's shots of the player car on the riding ground and of the dialogue win and fail
// screens.
void RegisterCarGalleryShots();
