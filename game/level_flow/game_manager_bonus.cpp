// The bonus screen that ends a bonus level.
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/level_flow/bonus_levels.h"
#include "game/level_flow/game_manager.h"
#include "game/level_flow/progression_rules.h"
#include "game/persistence/saved_data.h"
#include "game/persistence/saved_progress.h"
#include "game/ui/ui_manager.h"

using namespace engine;

namespace game {

// ProductInShopAnim calls this for a bonus level once the piece has landed and AdvanceLevel has
// run. The saved count already includes this level, because MoveToDeformingStage raised it when
// the melt began.
void GameManager::ShowBonusScreen() {
    const SavedData* record = SavedProgress("The bonus screen");
    const ProgressionRules::BonusReveal reveal = record != nullptr
                                                     ? ProgressionRules::BonusRevealShare(*record)
                                                     : ProgressionRules::BonusReveal{};
    // With nothing to reveal or no display to show it on, the game moves straight on; otherwise
    // this method leaves the next level unstarted.
    if (reveal.share <= 0.0f || !_UIManager) {
        GoToNextLevel();
        return;
    }
    Debug::Log("Stage " + _BonusScreenProcess);
    UIManager& display = *_UIManager;
    // Neither routine is awaited, so the coins set off without waiting for the reveal to end.
    display.StartCoroutine(display.ShowBonusReveal(reveal.share, reveal.step));
    // The counter comes back over the panel for the coins to fly into.
    if (!display._CoinsImg) return;
    if (Transform* counter = display._CoinsImg->parent()) counter->gameObject()->SetActive(true);
    // Without a reveal image the coins start from the display's own position.
    const Transform* from =
        display._BonusRevealImg ? display._BonusRevealImg->transform() : display.transform();
    display.StartCoroutine(display.AnimateCoins(from->position(), display._CoinsImg->position()));
}

std::shared_ptr<Sprite> GameManager::BonusPicture() const {
    const SavedData* record = SavedProgress("The bonus picture");
    if (!_BonusLevelImages || record == nullptr) return nullptr;
    // The count grows once per distinct bonus level, at its melt: the first bonus level asks for 0
    // before melting and 1 after, and replaying it changes nothing.
    return _BonusLevelImages->PictureFor(record->_NumberOfBonusCompleted);
}

}  // namespace game
