#include "game/ui/fill_prefab_item.h"

#include "engine/core/game_object.h"
#include "engine/core/null_safe.h"
#include "engine/core/transform.h"

using namespace engine;

namespace game {

void FillPrefabItem::Awake() { Initialize(); }

void FillPrefabItem::SelectPrefab() {
    if (_Prefab) OnPrefabChosen.Invoke(_Prefab.get());
    OnItemChosen.Invoke(this);
}

void FillPrefabItem::UpdateState(ShopItemState state) {
    _State = state;
    SetState();
}

void FillPrefabItem::SetState() {
    Initialize();
    switch (_State) {
        case ShopItemState::Locked:
            SetActiveIfAlive(_LockedObj, true);
            SetActiveIfAlive(_SelectedObj, false);
            break;
        case ShopItemState::Unlocked:
            SetActiveIfAlive(_LockedObj, false);
            SetActiveIfAlive(_SelectedObj, false);
            break;
        case ShopItemState::Selected:
            SetActiveIfAlive(_LockedObj, false);
            SetActiveIfAlive(_SelectedObj, true);
            break;
    }
}

void FillPrefabItem::Initialize() {
    if (Transform* mark = transform()->Find(kSelectedChild)) _SelectedObj = mark->gameObject();
}

}  // namespace game
