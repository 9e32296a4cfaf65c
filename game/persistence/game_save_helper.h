#pragma once

#include <filesystem>
#include <string>

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"
#include "game/persistence/saved_data.h"

using namespace engine;

// Owns the progress record and its encrypted save file. The first save
// component lives for the whole run; every later one (one comes with each
// load of the game scene) removes itself, but still loads the file and
// announces it, which brings the new scene's components up to date.
class GameSaveHelper : public MonoBehaviour, public SceneSingleton<GameSaveHelper> {
public:
    // Raised after every successful load.
    static inline Event<> OnSaveFileLoaded;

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

    void Setup();
    // Writes the live record to the file at once; false (with one log line)
    // when it could not be written, the old file then being untouched.
    bool SaveData();
    // Loads the file into the live record; false when the file was
    // unreadable, in which case the record is left as it was and the file is
    // kept aside.
    bool RetrieveData();
    void DeleteData();
    void GetExtraStars(int stars);
    void OnVideoWatchedForExtraStars();

    // Where an unreadable save file was copied, if one was.
    const std::filesystem::path& keptAsidePath() const { return keptAside_; }

private:
    Routine VideoWatchForStars();
    bool LoadFile();
    void FinishLoad(SavedData record);
    void KeepAside(const std::string& reason);

    std::filesystem::path keptAside_;
};
