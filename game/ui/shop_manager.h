#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"

namespace game {

// The fill-item shop. For now it only refreshes after each load of the
// progress; the shop panel itself comes later.
class ShopManager : public engine::MonoBehaviour, public engine::SceneSingleton<ShopManager> {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateUI();
};

}  // namespace game
