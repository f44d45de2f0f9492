#pragma once
// Lays children out in equal cells, row by row (or column by column), from the top left.
#include "platform/math/Vector.h"
#include "platform/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f, 0.0f};
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    float PreferredSize(int axis) const override;
    float MinSize(int axis) const override;
    void Arrange() override;

private:
    // Columns and rows for n children at the current width.
    void Grid(int n, int& columns, int& rows) const;
};

}  // namespace engine
