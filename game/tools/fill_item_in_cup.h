#pragma once

#include "engine/core/ref.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

// What the drop cup shows for one fill item: the item's template and the
// object inside the cup made of that shape.
struct FillItemInCup {
    engine::Ref<engine::GameObject> _FillItem;
    engine::Ref<engine::GameObject> _ItemsInCup;
};

}  // namespace game
