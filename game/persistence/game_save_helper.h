#pragma once

#include <filesystem>
#include <string>

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"
#include "game/persistence/saved_data.h"

namespace game {

// Owns the progress record and its encrypted save file. The first save
// component lives for the whole run; every later one (one comes with each
// load of the game scene) removes itself, but still loads the file and
// announces it, which brings the new scene's components up to date.
class GameSaveHelper : public engine::MonoBehaviour, public engine::SceneSingleton<GameSaveHelper> {
public:
    // Raised after every successful load.
    static inline engine::Event<> OnSaveFileLoaded;

    std::string _SaveFileName = "/PlayerData.save";
    std::string _FilePath;
    SavedData _SavedData;
    // Maintenance switches, handled on the next frame.
    bool _SaveData = false;
    bool _DeleteDataFile = false;
    int extraStars = 0;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // Builds the file path and loads the file; whoever must show saved state
    // (the shop among them) answers OnSaveFileLoaded.
    void Setup();
    // Writes the live record to the file at once; false (with one log line)
    // when it could not be written, the old file then being untouched, and
    // while saving is off.
    bool SaveData();
    // Loads the file into the live record; false when it could not. An
    // unreadable file is kept aside (one copy per distinct content). A first
    // load that fails leaves the record as a first run has it, 100 level
    // entries included, and announces it; a later one leaves the record
    // alone. A file that cannot even be read or kept aside, and a missing
    // cipher setting, turn saving off for the run, so the file is never
    // written over.
    bool RetrieveData();
    // Deletes the save file; the live record is not touched. Nothing while
    // saving is off.
    void DeleteData();
    void GetExtraStars(int stars);
    void OnVideoWatchedForExtraStars();

    // Where an unreadable save file was copied, if one was.
    const std::filesystem::path& keptAsidePath() const { return keptAside_; }

    // Saving is off for the rest of the run; the notice is the line the
    // screen shows while it is (empty while saving is on).
    static bool savingOff();
    static const std::string& savingOffNotice();

private:
    engine::Routine VideoWatchForStars();
    bool LoadFile(bool firstRun);
    bool FailLoad();
    void FinishLoad(SavedData record);
    bool KeepAside(const std::string& reason);
    void TurnSavingOff(const std::string& reason, const std::string& notice);

    std::filesystem::path keptAside_;
    bool loaded_ = false;
};

}  // namespace game
