#include "game/ui/shop_manager.h"

void ShopManager::Awake() {
    if (!Instance) Instance = this;
}

void ShopManager::UpdateUI() {}
