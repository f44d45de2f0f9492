#pragma once
// The gallery: `--gallery DIR` photographs every screen and popup, one PNG per panel named after
// it, and quits. Each shot names the scene it needs and how to bring its panel up; screens built
// elsewhere add their shots here.
#include <functional>
#include <string>
#include <vector>

namespace Gallery {
struct Shot {
    std::string name;   // the PNG's name, without ".png"
    std::string scene;  // loaded first when it is not the active scene
    std::function<void()> show;
    // Path of the panel the picture shows; empty: the object named as the shot (up to a '_').
    std::string panel;
    // Frames from the show to the picture (a panel that fades in late is taken later).
    int frames = 60;
};
// The panel of a shot of the 3D scene alone.
inline const std::string kNoPanel = "-";
void Add(Shot shot);
// Why the shot's panel is not shown, active and on top right now ("" when it is).
std::string Check(const Shot& shot);
// Every shot taken so far whose panel was not what the picture showed, with the reason.
const std::vector<std::string>& ShotFaults();
int ShotsChecked();
void RegisterOption();
}  // namespace Gallery
