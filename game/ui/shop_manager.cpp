#include "game/ui/shop_manager.h"

#include "game/persistence/game_save_helper.h"

using namespace engine;

namespace game {

void ShopManager::Awake() { PublishInstance(); }

void ShopManager::OnEnable() { GameSaveHelper::OnSaveFileLoaded.Add(this, &ShopManager::UpdateUI); }

void ShopManager::OnDisable() {
    GameSaveHelper::OnSaveFileLoaded.Remove(this, &ShopManager::UpdateUI);
}

void ShopManager::UpdateUI() {}

}  // namespace game
