#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

using namespace engine;

// The fill-item shop. For now it only answers the save component's request
// to refresh after a load; the shop panel itself comes later.
class ShopManager : public MonoBehaviour {
public:
    static inline Ref<ShopManager> Instance;

    void Awake() override;
    void UpdateUI();
};
