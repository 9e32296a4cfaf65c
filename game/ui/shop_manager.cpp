#include "game/ui/shop_manager.h"

void ShopManager::Awake() { PublishInstance(); }

void ShopManager::UpdateUI() {}
