#pragma once
// Where the toast stands; the values follow the nine text anchors, upper left to lower right.
enum class ToastPosition {
    TopLeft = 0, TopCenter = 1, TopRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    BottomLeft = 6, BottomCenter = 7, BottomRight = 8
};
