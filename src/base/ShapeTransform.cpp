/*
 * Pairs presets with transforms by index until the shorter list ends; both positions are local,
 * each relative to its own parent.
 */
#include "base/ShapeTransform.h"

#include "platform/core/Transform.h"

ShapeTransform* ShapeTransform::SetChildPos(const std::vector<engine::Transform*>* transforms) {
    if (!transforms) return this;
    for (size_t i = 0; i < posList.size(); ++i) {
        if (i >= transforms->size()) break;
        engine::Transform* t = (*transforms)[i];
        if (t && posList[i]) t->SetLocalPosition(posList[i]->transform().localPosition());
    }
    return this;
}
