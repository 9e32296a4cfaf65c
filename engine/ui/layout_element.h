#pragma once

#include "engine/core/behaviour.h"

namespace engine {

// Overrides the sizes a layout group reads from an element; negative values
// leave the element's own sizes in place. `ignoreLayout` takes the element
// out of its parent's layout altogether.
class LayoutElement : public Behaviour {
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
};

}  // namespace engine
