#include "game/util/editor_helper.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

using namespace engine;

namespace game {

void EditorHelper::Update() {
    if (!_SetChilds) return;
    _SetChilds = false;
    if (!_ChildToCopy) return;
    _ChildPos = _ChildToCopy->localPosition();
    _ChildRot = _ChildToCopy->localEulerAngles();
    if (!_Parent) return;
    // The slots as they were: a copy put under the copied child's own parent
    // is not a slot.
    const std::vector<Transform*> slots = _Parent->children();
    for (Transform* slot : slots) {
        GameObject* copy = Object::Instantiate(_ChildToCopy->gameObject(), slot);
        copy->transform()->SetLocalPosition(_ChildPos);
        copy->transform()->SetLocalEulerAngles(_ChildRot);
    }
}

}  // namespace game
