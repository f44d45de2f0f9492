/*
 * Turns a child count into columns and rows, then uses that grid both to report layout sizes and
 * to place equal cells inside the padded rectangle. In Flexible mode the column count comes from
 * the current width, so the width must be settled before the height is queried or the children are
 * arranged.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace engine {

void GridLayoutGroup::Grid(int n, int& columns, int& rows) const {
    // A count below 1 becomes 1, which also keeps the divisions below from dividing by zero.
    const int count = std::max(1, constraintCount);
    if (n <= 0) { columns = rows = 0; return; }
    switch (constraint) {
        case Constraint::FixedColumnCount:
            columns = std::min(count, n);
            // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
            rows = (n + count - 1) / count;
            return;
        case Constraint::FixedRowCount:
            rows = std::min(count, n);
            columns = (n + count - 1) / count;
            return;
        case Constraint::Flexible: break;
    }
    const RectTransform* rt = self();
    const float width = rt ? rt->rect().width - padding.along(0) : 0.0f;
    const float step = cellSize.x + spacing.x;
    // A row has one gap fewer than cells, hence the extra spacing.x: width 320, cells of 100 and
    // spacing 10 give 330 / 110 = 3 columns. The 0.001 keeps an exact fit from flooring to one
    // less.
    columns = step > 0.0f ? static_cast<int>(std::floor((width + spacing.x + 0.001f) / step)) : 1;
    columns = std::clamp(columns, 1, n);
    rows = (n + columns - 1) / columns;
}

float GridLayoutGroup::PreferredSize(int axis) const {
    const int n = static_cast<int>(LayoutChildren().size());
    int columns = 0, rows = 0;
    if (axis == 0 && constraint == Constraint::Flexible) {
        // Ignores the current width, which this result may help decide, and asks for a near-square
        // grid: 10 children want 4 columns.
        columns = n > 0 ? static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))) : 0;
    } else {
        Grid(n, columns, rows);
    }
    const int cells = axis == 0 ? columns : rows;
    if (cells <= 0) return padding.along(axis);
    return padding.along(axis) + cells * cellSize[axis] + (cells - 1) * spacing[axis];
}

float GridLayoutGroup::MinSize(int axis) const {
    if (axis == 1) return PreferredSize(1);
    return padding.along(0) + (LayoutChildren().empty() ? 0.0f : cellSize.x);
}

void GridLayoutGroup::Arrange() {
    RectTransform* rt = self();
    const auto kids = LayoutChildren();
    if (!rt || kids.empty()) return;
    int columns = 0, rows = 0;
    Grid(static_cast<int>(kids.size()), columns, rows);
    const Rect r = rt->rect();
    const float blockW = columns * cellSize.x + (columns - 1) * spacing.x;
    const float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
    const float startX = padding.start(0) + (r.width - padding.along(0) - blockW) * AlignFraction(0);
    const float startY = padding.start(1) + (r.height - padding.along(1) - blockH) * AlignFraction(1);
    for (size_t i = 0; i < kids.size(); ++i) {
        const int idx = static_cast<int>(i);
        int col, row;
        if (startAxis == Axis::Horizontal) { col = idx % columns; row = idx / columns; }
        else { row = idx % rows; col = idx / rows; }
        SetChildAlongAxis(kids[i], 0, startX + col * (cellSize.x + spacing.x), cellSize.x);
        SetChildAlongAxis(kids[i], 1, startY + row * (cellSize.y + spacing.y), cellSize.y);
    }
}

}  // namespace engine
