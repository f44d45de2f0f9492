#pragma once
// Sizes the own rectangle to its content's minimum or preferred size, per axis.
#include "platform/core/Component.h"

namespace engine {

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Awake() override;
    void Apply();
};

}  // namespace engine
