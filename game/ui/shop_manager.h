#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

using namespace engine;

// The fill-item shop. For now it only refreshes after each load of the
// progress; the shop panel itself comes later.
class ShopManager : public MonoBehaviour {
public:
    static inline Ref<ShopManager> Instance;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateUI();
};
