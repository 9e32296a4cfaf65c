#pragma once

namespace game {

// Keys of the preference store. Six of them are reserved: nothing reads or
// writes them, but they stay in the table so their names are not reused.
struct DataStrings {
    static constexpr const char* _SaveDataString = "SaveData";
    static constexpr const char* _LastScrollPos = "LastScrollPosition";
    static constexpr const char* _Level = "Level";
    static constexpr const char* _Tutorial = "Tutorial";
    static constexpr const char* _SelectedFillPrefab = "SelectedFillPrefab";
    static constexpr const char* _ZenModeTut = "ZenModeTutorial";
    static constexpr const char* _Money = "Money";
    static constexpr const char* _MusicVolume = "MusicVolume";
    static constexpr const char* _SFXVolume = "SFXVolume";
    static constexpr const char* _Vibrations = "Vibrations";
    static constexpr const char* _ContentIDModified = "ContentIDModified";
    static constexpr const char* _OpenShopNextTime = "OpenShopNextTime";
    static constexpr const char* _OpenStarRerquirementPanel = "OpenStarRerquirementPanel";
};

}  // namespace game
