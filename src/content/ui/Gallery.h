#pragma once
// The gallery: `--gallery DIR` photographs every screen and popup, one PNG per panel named after
// it, and quits. Each shot names the scene it needs and how to bring its panel up; screens built
// elsewhere add their shots here.
#include <functional>
#include <string>

namespace Gallery {
struct Shot {
    std::string name;   // the PNG's name, without ".png"
    std::string scene;  // loaded first when it is not the active scene
    std::function<void()> show;
};
void Add(Shot shot);
void RegisterOption();
}  // namespace Gallery
