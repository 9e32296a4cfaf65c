#include "game/persistence/saved_data.h"

#include <algorithm>
#include <limits>

#include "game/persistence/encryptor_class.h"

namespace game {

namespace {

// Collects the names of the fields a correction changed, each once.
class Corrections {
public:
    void Note(const char* field) {
        if (std::find(fields_.begin(), fields_.end(), field) == fields_.end()) {
            fields_.push_back(field);
        }
    }
    void AtLeast(const char* field, int& value, int least) {
        if (value >= least) return;
        value = least;
        Note(field);
    }
    void Within(const char* field, int& value, int least, int most) {
        if (value >= least && value <= most) return;
        value = std::clamp(value, least, most);
        Note(field);
    }
    template <class List>
    void Cut(const char* field, List& list, std::size_t most) {
        if (list.size() <= most) return;
        list.resize(most);
        Note(field);
    }
    // Text is held to ASCII as the save text is: a character written in the
    // text as an escape would otherwise be written back as '?'.
    void Cut(const char* field, std::string& text, std::size_t most) {
        std::string ascii = EncryptorClass::ToAscii(text);
        if (ascii.size() > most) ascii.resize(most);
        if (ascii == text) return;
        text = std::move(ascii);
        Note(field);
    }
    void LevelNumbers(const char* field, std::vector<int>& levels) {
        const auto notLevel =
            std::remove_if(levels.begin(), levels.end(), [](int level) { return level < 1; });
        if (notLevel != levels.end()) Note(field);
        levels.erase(notLevel, levels.end());
        Cut(field, levels, SavedData::kMostListedLevels);
    }
    std::string Joined() const {
        std::string joined;
        for (const char* field : fields_) {
            if (!joined.empty()) joined += ", ";
            joined += field;
        }
        return joined;
    }

private:
    std::vector<const char*> fields_;
};

bool IsLevelState(SavedData::LevelState state) {
    return state == SavedData::LevelState::Unlocked || state == SavedData::LevelState::Locked ||
           state == SavedData::LevelState::Completed;
}

}  // namespace

std::string SavedData::KeepWithinLimits() {
    Corrections fix;
    fix.AtLeast("_LevelsCompleted", _LevelsCompleted, 0);
    if (_CurrentLevel < 0) {
        _CurrentLevel = 1;
        fix.Note("_CurrentLevel");
    }
    fix.AtLeast("_LastCompletedLevel", _LastCompletedLevel, 0);
    // -1 means no unlock animation is pending.
    fix.AtLeast("newLevelUnlocked", newLevelUnlocked, -1);
    fix.LevelNumbers("_BonusLevelCompleted", _BonusLevelCompleted);
    fix.AtLeast("_NumberOfBonusCompleted", _NumberOfBonusCompleted, 0);
    fix.AtLeast("_BonusLevelInterval", _BonusLevelInterval, 0);
    fix.LevelNumbers("_SpecialLevelsUnlocked", _SpecialLevelsUnlocked);
    fix.AtLeast("_SelectedPrefab", _SelectedPrefab, 0);
    fix.AtLeast("_LevelSelectionTutorialCompleted", _LevelSelectionTutorialCompleted, 0);
    fix.AtLeast("_TutorialStepCompleted", _TutorialStepCompleted, 0);
    fix.AtLeast("_LevelPassedSinceLastPopup", _LevelPassedSinceLastPopup, 0);
    fix.Cut("_CompleteLevels", _CompleteLevels, static_cast<std::size_t>(kLevelEntries));
    for (LevelDetails& level : _CompleteLevels) {
        if (!IsLevelState(level._UnlockState)) {
            level._UnlockState = LevelState::Unlocked;
            fix.Note("_UnlockState");
        }
        fix.Within("_StarsAcquired", level._StarsAcquired, 0, kMostStars);
        fix.Cut("_ContentID", level._ContentID, kLongestContentId);
    }
    fix.Cut("_FillItemsUnlocked", _FillItemsUnlocked, kMostItems);
    for (FillItem& item : _FillItemsUnlocked)
        fix.Cut("_ContentID", item._ContentID, kLongestContentId);
    fix.Cut("_ColorItemsUnlocked", _ColorItemsUnlocked, kMostItems);
    for (ColorItem& item : _ColorItemsUnlocked)
        fix.Cut("_ContentID", item._ContentID, kLongestContentId);
    return fix.Joined();
}

int SavedData::Incremented(int value) {
    return value < std::numeric_limits<int>::max() ? value + 1 : value;
}

}  // namespace game
