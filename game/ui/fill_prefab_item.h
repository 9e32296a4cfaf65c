#pragma once

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "game/ui/shop_item_state.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

// One entry of the fill-item shop: the ball template it stands for, the lock
// shown while it is locked and the mark shown while it is the one in use.
class FillPrefabItem : public engine::MonoBehaviour {
public:
    // An entry was tapped: first the level switches its balls to the
    // entry's template, then the shop makes the entry the one in use.
    static inline engine::Event<engine::GameObject*> OnPrefabChosen;
    static inline engine::Event<FillPrefabItem*> OnItemChosen;

    // The name of the child that marks the entry in use.
    static constexpr const char* kSelectedChild = "Selected";

    ShopItemState _State = ShopItemState::Locked;
    engine::Ref<engine::GameObject> _Prefab;
    engine::Ref<engine::GameObject> _LockedObj;
    engine::Ref<engine::GameObject> _SelectedObj;

    void Awake() override;

    // Bound to the entry's button.
    void SelectPrefab();
    void UpdateState(ShopItemState state);
    // Shows the lock and the mark as the state asks.
    void SetState();
    // Finds the "Selected" child.
    void Initialize();
};

}  // namespace game
