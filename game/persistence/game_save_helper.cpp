#include "game/persistence/game_save_helper.h"

#include "engine/app/application.h"
#include "engine/app/atomic_file.h"
#include "engine/app/player_prefs.h"
#include "engine/core/debug.h"
#include "engine/core/runtime.h"
#include "game/persistence/data_strings.h"
#include "game/persistence/encryptor_class.h"
#include "game/persistence/save_text.h"

using namespace engine;

namespace game {

namespace {

// The notice on screen while saving is off; empty while it is on. It lasts
// for the run, however many save components the scene loads bring.
std::string& SavingOffState() {
    static std::string notice;
    static const bool resetHookInstalled = [] {
        Runtime::SetResetHook("GameSaveHelper", [] { notice.clear(); });
        return true;
    }();
    (void)resetHookInstalled;
    return notice;
}

// The save lines of the log say how much was written or read, never what:
// the progress is encrypted on disk, and a readable copy beside it in the log
// would undo that.
std::string Withheld(const std::string& text) {
    // Appended piece by piece: GCC 12's optimiser misreads the chained
    // concatenation as an overlapping copy and warns in release builds.
    std::string line = "(";
    line += std::to_string(text.size());
    line += " characters, not shown)";
    return line;
}

}  // namespace

bool GameSaveHelper::savingOff() { return !SavingOffState().empty(); }

const std::string& GameSaveHelper::savingOffNotice() { return SavingOffState(); }

void GameSaveHelper::Awake() {
    if (!PublishInstance()) Destroy(gameObject());
    Setup();
    Application::SetTargetFrameRate(60);
    DontDestroyOnLoad(gameObject());
}

void GameSaveHelper::Update() {
    if (_SaveData) {
        _SaveData = false;
        SaveData();
    }
    if (_DeleteDataFile) {
        _DeleteDataFile = false;
        DeleteData();
    }
}

void GameSaveHelper::OnDisable() { OnSaveFileLoaded.Clear(); }

void GameSaveHelper::Setup() {
    _FilePath = Application::persistentDataPath() + _SaveFileName;
    Debug::Log("File Path : " + _FilePath);
    RetrieveData();
}

bool GameSaveHelper::SaveData() {
    if (savingOff()) return false;
    const SaveText::Encoded encoded = SaveText::Encode(_SavedData);
    Debug::Log("Original:   " + Withheld(encoded.json) + " \n");
    std::string error = encoded.error;
    if (encoded.text) {
        Debug::Log("Encrypted:   " + Withheld(*encoded.text) + " \n");
        if (AtomicFile::Write(_FilePath, *encoded.text, &error)) return true;
    }
    const std::string line = "The progress could not be saved to " + _FilePath + ": " + error;
    Debug::LogError(line);
    Application::ReportUnsavedData(line);
    return false;
}

bool GameSaveHelper::RetrieveData() {
    // Without the install's cipher settings no save can be told good from
    // damaged, so the file is left exactly as it is.
    if (!EncryptorClass::hasSettings() && !EncryptorClass::LoadSettings()) {
        TurnSavingOff("the save cipher settings are missing or damaged",
                      "Progress is not saved: the game's install is incomplete");
        return FailLoad();
    }
    return LoadFile(true);
}

bool GameSaveHelper::LoadFile(bool firstRun) {
    AtomicFile::ReadResult read = AtomicFile::ReadRegular(_FilePath, SaveText::kLargestFile);
    switch (read.status) {
        case AtomicFile::ReadStatus::Missing:
            // A first run writes the configured record and reads it back.
            // When the folder cannot be written (or saving is off) the game
            // goes on with that record.
            if (firstRun && SaveData()) return LoadFile(false);
            FinishLoad(_SavedData);
            return true;
        case AtomicFile::ReadStatus::Unreadable:
            TurnSavingOff("the save file cannot be read (" + read.error + ")",
                          "Progress is not saved: the save file cannot be read");
            return FailLoad();
        case AtomicFile::ReadStatus::TooLarge:
            KeepAside("it is far too large: " + read.error);
            return FailLoad();
        case AtomicFile::ReadStatus::Read:
            break;
    }
    Debug::Log("Encrypted:   " + Withheld(read.contents) + " \n");
    SaveText::Decoded decoded = SaveText::Decode(read.contents);
    if (!decoded.decrypted.empty()) {
        Debug::Log("Decrypted:   " + Withheld(decoded.decrypted) + " \n");
    }
    if (!decoded.record) {
        KeepAside(decoded.error);
        return FailLoad();
    }
    if (!decoded.corrected.empty()) {
        Debug::LogWarning("The save file held values out of range, brought within range: " +
                          decoded.corrected);
    }
    FinishLoad(std::move(*decoded.record));
    return true;
}

// A component that has not loaded yet starts like a first run; one that has
// keeps the record it has.
bool GameSaveHelper::FailLoad() {
    if (!loaded_) FinishLoad(_SavedData);
    return false;
}

void GameSaveHelper::FinishLoad(SavedData record) {
    loaded_ = true;
    _SavedData = std::move(record);
    if (_SavedData._LevelsCompleted > 0) PlayerPrefs::SetInt(DataStrings::_Tutorial, 1);
    if (_SavedData._CompleteLevels.empty()) {
        _SavedData._CompleteLevels.resize(SavedData::kLevelEntries);
    }
    if (!OnSaveFileLoaded.empty()) OnSaveFileLoaded.Invoke();
}

// The unreadable file is copied aside before any save can replace it, so a
// player's progress is never lost to a damaged or foreign file; when no copy
// can be made, nothing is saved over it.
bool GameSaveHelper::KeepAside(const std::string& reason) {
    const std::string unreadable = "The save file " + _FilePath + " is unreadable (" + reason + ")";
    const AtomicFile::AsideResult aside =
        AtomicFile::KeepAside(_FilePath, AtomicFile::AsideMode::Copy);
    if (aside.path.empty()) {
        TurnSavingOff("the save file is unreadable (" + reason +
                          ") and could not be copied aside (" + aside.error + ")",
                      "Progress is not saved: the save file is damaged");
        return false;
    }
    keptAside_ = aside.path;
    Debug::LogError(unreadable + "; the game goes on without it; " +
                    (aside.alreadyKept ? "a copy was already kept as " : "it was copied to ") +
                    aside.path.string());
    return true;
}

void GameSaveHelper::TurnSavingOff(const std::string& reason, const std::string& notice) {
    if (savingOff()) return;
    SavingOffState() = notice;
    const std::string line =
        "Saving is off for this run: " + reason + "; " + _FilePath + " is left as it is";
    Debug::LogError(line);
    Application::ReportUnsavedData(line);
}

void GameSaveHelper::DeleteData() {
    // A file the run could not read is not the run's to delete either.
    if (savingOff()) return;
    std::error_code ignored;
    std::filesystem::remove(_FilePath, ignored);
}

void GameSaveHelper::GetExtraStars(int stars) {
    extraStars = stars;
    StartCoroutine(VideoWatchForStars());
}

void GameSaveHelper::OnVideoWatchedForExtraStars() { StartCoroutine(VideoWatchForStars()); }

Routine GameSaveHelper::VideoWatchForStars() { co_await WaitForSeconds{0.5f}; }

}  // namespace game
