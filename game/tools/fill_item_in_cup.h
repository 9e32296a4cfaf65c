#pragma once

#include "engine/core/ref.h"

namespace engine {
class GameObject;
}  // namespace engine

using namespace engine;

// What the drop cup shows for one fill item: the item's template and the
// object inside the cup made of that shape.
struct FillItemInCup {
    Ref<GameObject> _FillItem;
    Ref<GameObject> _ItemsInCup;
};
