#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"

using namespace engine;

// The fill-item shop. For now it only answers the save component's request
// to refresh after a load; the shop panel itself comes later.
class ShopManager : public MonoBehaviour, public SceneSingleton<ShopManager> {
public:
    void Awake() override;
    void UpdateUI();
};
