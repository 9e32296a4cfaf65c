#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace game {

// The player's progress: one record, stored whole in the save file. The
// field order is the order of the keys in the save text.
struct SavedData {
    enum class LevelState { Unlocked = 0, Locked = 1, Completed = 2 };

    // One level's result; entry i of _CompleteLevels is level i + 1.
    struct LevelDetails {
        LevelState _UnlockState = LevelState::Unlocked;
        std::string _ContentID;
        int _StarsAcquired = 0;
        bool _IsLevelCompleted = false;
        bool _IsLockedAsPremium = false;
        bool _IsLockedAsVideoAd = false;

        bool operator==(const LevelDetails&) const = default;
        template <class V>
        void Fields(V& v) {
            v("_UnlockState", _UnlockState);
            v("_ContentID", _ContentID);
            v("_StarsAcquired", _StarsAcquired);
            v("_IsLevelCompleted", _IsLevelCompleted);
            v("_IsLockedAsPremium", _IsLockedAsPremium);
            v("_IsLockedAsVideoAd", _IsLockedAsVideoAd);
        }
    };

    struct FillItem {
        std::string _ContentID;
        bool _IsLocked = true;

        FillItem() = default;
        explicit FillItem(std::string contentId, bool locked = true)
            : _ContentID(std::move(contentId)), _IsLocked(locked) {}
        bool operator==(const FillItem&) const = default;
        template <class V>
        void Fields(V& v) {
            v("_ContentID", _ContentID);
            v("_IsLocked", _IsLocked);
        }
    };

    struct ColorItem {
        std::string _ContentID;
        bool _IsLocked = true;

        ColorItem() = default;
        explicit ColorItem(std::string contentId, bool locked = true)
            : _ContentID(std::move(contentId)), _IsLocked(locked) {}
        bool operator==(const ColorItem&) const = default;
        template <class V>
        void Fields(V& v) {
            v("_ContentID", _ContentID);
            v("_IsLocked", _IsLocked);
        }
    };

    // How many level entries a first load creates: the catalogue's levels.
    // A record read from a file holds no more.
    static constexpr int kLevelEntries = 100;
    // What a record read from a file may hold beyond that, well above what
    // the game produces (each level number once in a level list, no item
    // list filled, identifiers of a few words) and small enough that every
    // record read can be written back and read again.
    static constexpr std::size_t kMostListedLevels = 1000;
    static constexpr std::size_t kMostItems = 100;
    static constexpr std::size_t kLongestContentId = 256;
    static constexpr int kMostStars = 3;

    bool _RemoveAdsBought = false;
    int _InGameCurrency = 0;
    int _LevelsCompleted = 0;
    bool _CreatingCustomDesign = false;
    int _CurrentLevel = 1;
    int _LastCompletedLevel = 0;
    int newLevelUnlocked = -1;
    std::vector<int> _BonusLevelCompleted;
    int _NumberOfBonusCompleted = 0;
    int _BonusLevelInterval = 4;
    std::vector<int> _SpecialLevelsUnlocked;
    int _SelectedPrefab = 0;
    bool _ColorTutorialCompleted = false;
    bool _FillBtnTutorialCompleted = false;
    int _LevelSelectionTutorialCompleted = 0;
    int _TutorialStepCompleted = 0;
    int _ZenModeTutorial = 0;
    int _RatePopupState = 1;
    int _LevelPassedSinceLastPopup = 1;
    std::vector<LevelDetails> _CompleteLevels;
    std::vector<FillItem> _FillItemsUnlocked;
    std::vector<ColorItem> _ColorItemsUnlocked;

    bool operator==(const SavedData&) const = default;

    // Brings a record read from a file within what the game can produce:
    // lists cut to the limits above, level numbers of at least 1 (a current
    // level of 0 stays, the catalogue reads it as 1), counters of at least
    // 0, stars 0..3, unlock states to the enumeration's values. Returns the
    // names of the fields it changed, comma-separated; empty when none.
    std::string KeepWithinLimits();

    // The next value of a saved counter or level number: held at the
    // largest int instead of overflowing.
    static int Incremented(int value);

    template <class V>
    void Fields(V& v) {
        v("_RemoveAdsBought", _RemoveAdsBought);
        v("_InGameCurrency", _InGameCurrency);
        v("_LevelsCompleted", _LevelsCompleted);
        v("_CreatingCustomDesign", _CreatingCustomDesign);
        v("_CurrentLevel", _CurrentLevel);
        v("_LastCompletedLevel", _LastCompletedLevel);
        v("newLevelUnlocked", newLevelUnlocked);
        v("_BonusLevelCompleted", _BonusLevelCompleted);
        v("_NumberOfBonusCompleted", _NumberOfBonusCompleted);
        v("_BonusLevelInterval", _BonusLevelInterval);
        v("_SpecialLevelsUnlocked", _SpecialLevelsUnlocked);
        v("_SelectedPrefab", _SelectedPrefab);
        v("_ColorTutorialCompleted", _ColorTutorialCompleted);
        v("_FillBtnTutorialCompleted", _FillBtnTutorialCompleted);
        v("_LevelSelectionTutorialCompleted", _LevelSelectionTutorialCompleted);
        v("_TutorialStepCompleted", _TutorialStepCompleted);
        v("_ZenModeTutorial", _ZenModeTutorial);
        v("_RatePopupState", _RatePopupState);
        v("_LevelPassedSinceLastPopup", _LevelPassedSinceLastPopup);
        v("_CompleteLevels", _CompleteLevels);
        v("_FillItemsUnlocked", _FillItemsUnlocked);
        v("_ColorItemsUnlocked", _ColorItemsUnlocked);
    }
};

}  // namespace game
