#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

// An authoring aid: when asked (`_SetChilds`), puts a copy of one child
// under every child of a parent, at the child's own local position and
// angles (a marker on every slot of a row, say).
class EditorHelper : public engine::MonoBehaviour {
public:
    bool _SetChilds = false;
    engine::Ref<engine::Transform> _Parent;
    engine::Ref<engine::Transform> _ChildToCopy;

    void Update() override;

private:
    engine::Vector3 _ChildPos;
    engine::Vector3 _ChildRot;
};

}  // namespace game
