#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"

using namespace engine;

// The fill-item shop. For now it only refreshes after each load of the
// progress; the shop panel itself comes later.
class ShopManager : public MonoBehaviour, public SceneSingleton<ShopManager> {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateUI();
};
