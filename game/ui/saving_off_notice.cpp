#include "game/ui/saving_off_notice.h"

#include <string>

#include "engine/ui/text.h"
#include "game/persistence/game_save_helper.h"
#include "services/paint/paint_file.h"

using namespace engine;

namespace game {

namespace {

// Progress not saved says more than paint not saved, so it goes first.
const std::string& CurrentNotice() {
    static const std::string paintNotSaved =
        "Paint is not saved: the paint folder cannot be written";
    static const std::string none;
    if (GameSaveHelper::savingOff()) return GameSaveHelper::savingOffNotice();
    return PaintFile::writeFailure().empty() ? none : paintNotSaved;
}

}  // namespace

// Start comes after every Awake of the scene, so the save component has
// loaded the file by then.
void SavingOffNotice::Start() { Refresh(); }

void SavingOffNotice::Update() { Refresh(); }

void SavingOffNotice::Refresh() {
    auto* text = GetComponent<Text>();
    const std::string& notice = CurrentNotice();
    if (text != nullptr && text->text != notice) text->text = notice;
}

}  // namespace game
