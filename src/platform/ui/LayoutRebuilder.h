#pragma once
// The layout pass and the size queries behind it. A rebuild first fits sizes bottom up
// (content-size fitters), then arranges top down (safe areas, fitters, layout groups).
namespace engine {

class RectTransform;

class LayoutRebuilder {
public:
    static void Rebuild(RectTransform* root);
    static void ForceRebuildLayoutImmediate(RectTransform* root) { Rebuild(root); }

    static float MinSize(RectTransform* rt, int axis);
    static float PreferredSize(RectTransform* rt, int axis);
    static float FlexibleSize(RectTransform* rt, int axis);
};

}  // namespace engine
