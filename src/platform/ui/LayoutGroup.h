#pragma once
// Base of the layout groups: arranges the active child rectangles inside the own rectangle
// minus padding. Children are placed from the top-left corner, as the engine does.
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace engine {

class RectTransform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    float along(int axis) const { return static_cast<float>(axis == 0 ? left + right : top + bottom); }
    float start(int axis) const { return static_cast<float>(axis == 0 ? left : top); }
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void Awake() override;
    virtual float PreferredSize(int axis) const = 0;
    virtual float MinSize(int axis) const { return padding.along(axis); }
    // Positions and sizes the children (both axes).
    virtual void Arrange() = 0;
    void SetLayoutHorizontal() { Arrange(); }
    void SetLayoutVertical() { Arrange(); }

    std::vector<RectTransform*> LayoutChildren() const;

protected:
    RectTransform* self() const;
    // 0 start (left/top), 0.5 middle, 1 end (right/bottom).
    float AlignFraction(int axis) const;
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
};

// Lays children out in a row (horizontal) or a column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    float PreferredSize(int axis) const override;
    float MinSize(int axis) const override;
    void Arrange() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool Expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
    float ChildSize(RectTransform* c, int axis, bool preferred) const;
    void ArrangeMain(const std::vector<RectTransform*>& kids, int axis, float available);
    void ArrangeCross(const std::vector<RectTransform*>& kids, int axis, float available);
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine
