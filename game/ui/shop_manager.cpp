#include "game/ui/shop_manager.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/persistence/game_save_helper.h"
#include "game/ui/fill_prefab_item.h"
#include "game/ui/shop_item_state.h"
#include "services/tween/tweens.h"

using namespace engine;

namespace game {

void ShopManager::Awake() { PublishInstance(); }

void ShopManager::Start() { PopulateList(); }

void ShopManager::OnEnable() {
    GameSaveHelper::OnSaveFileLoaded.Add(this, &ShopManager::UpdateUI);
    FillPrefabItem::OnItemChosen.Add(this, &ShopManager::OnItemChosen);
}

void ShopManager::OnDisable() {
    GameSaveHelper::OnSaveFileLoaded.Remove(this, &ShopManager::UpdateUI);
    FillPrefabItem::OnItemChosen.Remove(this, &ShopManager::OnItemChosen);
}

void ShopManager::OnItemChosen(FillPrefabItem* item) {
    // Only an entry of this shop's list.
    if (IndexOf(item) >= 0) ChangeSelectedPrefab(item);
}

void ShopManager::PopulateList() {
    if (!_FillPrefabItems.empty() || !_FillItemsParent) return;
    for (FillPrefabItem* item : _FillItemsParent->GetComponentsInChildren<FillPrefabItem>(true)) {
        _FillPrefabItems.emplace_back(item);
    }
}

void ShopManager::UpdateUI() {
    PopulateList();
    _UnlockedPrefabs.clear();
    GameSaveHelper* save = GameSaveHelper::Instance.get();
    // Without a record there is no saved choice: the list still offers
    // every entry, none of them in use.
    const int saved = save != nullptr ? save->_SavedData._SelectedPrefab : -1;
    if (saved == 0 && !_FillPrefabItems.empty() && _FillPrefabItems.front()) {
        ChangeSelectedPrefab(_FillPrefabItems.front().get());
    }
    for (std::size_t i = 0; i < _FillPrefabItems.size(); ++i) {
        FillPrefabItem* item = _FillPrefabItems[i].get();
        if (item == nullptr) continue;
        _UnlockedPrefabs.push_back(item->_Prefab);
        item->UpdateState(ShopItemState::Unlocked);
        if (static_cast<int>(i) == saved) {
            Debug::Log("UI Updated");
            ChangeSelectedPrefab(item);
        }
    }
    UpdatePrefabList();
}

int ShopManager::IndexOf(const FillPrefabItem* item) const {
    for (std::size_t i = 0; i < _FillPrefabItems.size(); ++i) {
        if (_FillPrefabItems[i].get() == item) return static_cast<int>(i);
    }
    return -1;
}

void ShopManager::ChangeSelectedPrefab(FillPrefabItem* newPfb) {
    if (newPfb == nullptr) return;
    if (_SelectedPrefab) _SelectedPrefab->UpdateState(ShopItemState::Unlocked);
    GameSaveHelper* save = GameSaveHelper::Instance.get();
    if (save != nullptr) save->_SavedData._SelectedPrefab = IndexOf(newPfb);
    _SelectedPrefab = newPfb;
    newPfb->UpdateState(ShopItemState::Selected);
    if (save != nullptr) save->SaveData();
}

void ShopManager::UpdatePrefabList() {
    const std::vector<Ref<GameObject>> templates = _UnlockedPrefabs;
    OnPrefabListUpdated.Invoke(templates);
}

void ShopManager::ShowItemPanel() { SlidePanelTo(kShownX); }

void ShopManager::HideItemPanel() { SlidePanelTo(kHiddenX); }

void ShopManager::CloseItemList() {
    if (_CloseItemListBtn) _CloseItemListBtn->onClick.Invoke();
}

void ShopManager::SlidePanelTo(float x) {
    if (!_ItemPanel) return;
    Tweens::Kill(_ItemPanel.get());
    Tweens::AnchorPos(_ItemPanel.get(), Vector2(x, 0.0f), kSlideSeconds).SetEase(Ease::Linear);
}

}  // namespace game
