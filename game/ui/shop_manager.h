#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class FillPrefabItem;

// The fill-item shop: a panel listing the shapes the balls can take. Every
// shape is free, so each refresh from the saved progress marks them all as
// available and the saved choice as the one in use; a tap on an entry
// switches the level's balls and saves the choice.
class ShopManager : public engine::MonoBehaviour, public engine::SceneSingleton<ShopManager> {
public:
    // The templates of the available entries, in entry order, for the level
    // controller to pour from. Raised on every refresh.
    static inline engine::Event<const std::vector<engine::Ref<engine::GameObject>>&>
        OnPrefabListUpdated;

    // Where the panel stands while the list is open, and off to the side.
    static constexpr float kShownX = 0.0f;
    static constexpr float kHiddenX = 1500.0f;
    static constexpr float kSlideSeconds = 0.3f;

    engine::Ref<engine::Transform> _FillItemsParent;
    engine::Ref<engine::RectTransform> _ItemPanel;
    engine::Ref<engine::Button> _CloseItemListBtn;
    std::vector<engine::Ref<FillPrefabItem>> _FillPrefabItems;
    std::vector<engine::Ref<engine::GameObject>> _UnlockedPrefabs;
    engine::Ref<FillPrefabItem> _SelectedPrefab;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Rebuilds the list from the saved progress; after every load of it.
    void UpdateUI();
    // Collects the entries below _FillItemsParent once, in display order.
    void PopulateList();
    // Makes `newPfb` the entry in use and saves its index.
    void ChangeSelectedPrefab(FillPrefabItem* newPfb);
    void UpdatePrefabList();
    // Bound in the scene: slide the list in and out, or close it as its
    // close button does.
    void ShowItemPanel();
    void HideItemPanel();
    void CloseItemList();

private:
    void OnItemChosen(FillPrefabItem* item);
    int IndexOf(const FillPrefabItem* item) const;
    void SlidePanelTo(float x);
};

}  // namespace game
