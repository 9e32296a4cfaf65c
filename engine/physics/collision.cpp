#include "engine/physics/collision.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace engine {

GameObject* Collision::gameObject() const {
    return collider != nullptr ? collider->gameObject() : nullptr;
}

Transform* Collision::transform() const {
    return collider != nullptr ? collider->transform() : nullptr;
}

ContactPoint Collision::GetContact(int index) const {
    if (index < 0 || index >= contactCount()) return {};
    return contacts[static_cast<std::size_t>(index)];
}

}  // namespace engine
