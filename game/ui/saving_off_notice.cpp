#include "game/ui/saving_off_notice.h"

#include "engine/ui/text.h"
#include "game/persistence/game_save_helper.h"

using namespace engine;

namespace game {

// Start comes after every Awake of the scene, so the save component has
// loaded the file by then.
void SavingOffNotice::Start() {
    if (auto* text = GetComponent<Text>()) text->text = GameSaveHelper::savingOffNotice();
}

}  // namespace game
