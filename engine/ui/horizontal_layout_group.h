#pragma once

#include "engine/ui/horizontal_or_vertical_layout_group.h"

namespace engine {

// Children in a row, left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

}  // namespace engine
