#pragma once

#include "engine/core/behaviour.h"

namespace engine {

// Sizes its own rectangle to what its content asks for (a layout group's
// total, or a text's measured size), per axis.
class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Applies the fit along one axis (0 horizontal, 1 vertical).
    void SetLayout(int axis);
};

}  // namespace engine
