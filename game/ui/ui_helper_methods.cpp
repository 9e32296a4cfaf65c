#include "game/ui/ui_helper_methods.h"

#include "engine/core/transform.h"

using namespace engine;

namespace game {

void UIHelperMethods::SetScale(float vec) { _Scale = vec; }

void UIHelperMethods::ScaleChilds(Transform* trans) {
    if (trans == nullptr) return;
    for (int i = 0; i < trans->childCount(); ++i) {
        trans->GetChild(i)->SetLocalScale(Vector3(_Scale, _Scale, _Scale));
    }
}

void UIHelperMethods::ScaleObject(Transform* obj) {
    if (obj == nullptr) return;
    obj->SetLocalScale(Vector3(_BiggerScale, _BiggerScale, _BiggerScale));
}

}  // namespace game
