#include "game/persistence/game_save_helper.h"

#include <system_error>

#include "engine/app/application.h"
#include "engine/app/atomic_file.h"
#include "engine/app/json_utility.h"
#include "engine/app/player_prefs.h"
#include "engine/core/debug.h"
#include "game/persistence/data_strings.h"
#include "game/persistence/encryptor_class.h"
#include "game/ui/shop_manager.h"

using namespace engine;

namespace {

// A save file is a few kilobytes; anything far larger is not ours.
constexpr std::uintmax_t kLargestSaveFile = 4u << 20;

std::string& LastKeptAsideContent() {
    static std::string content;
    return content;
}

}  // namespace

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
    if (ShopManager::Instance) ShopManager::Instance->UpdateUI();
}

bool GameSaveHelper::SaveData() {
    const std::string json = JsonUtility::ToJson(_SavedData);
    Debug::Log("Original:   " + json + " \n");
    std::string error;
    const std::optional<std::string> encrypted = EncryptorClass::Encrypt(json, &error);
    if (!encrypted) {
        Debug::LogError("The progress could not be saved: " + error);
        return false;
    }
    Debug::Log("Encrypted:   " + *encrypted + " \n");
    if (!AtomicFile::Write(_FilePath, *encrypted, &error)) {
        Debug::LogError("The progress could not be saved to " + _FilePath + ": " + error);
        return false;
    }
    return true;
}

bool GameSaveHelper::RetrieveData() {
    std::error_code ignored;
    if (!std::filesystem::exists(_FilePath, ignored)) {
        // A first run writes the configured record and reads it back. When
        // the folder cannot be written the game goes on with that record.
        if (!SaveData() || !std::filesystem::exists(_FilePath, ignored)) {
            FinishLoad(_SavedData);
            return true;
        }
    }
    return LoadFile();
}

bool GameSaveHelper::LoadFile() {
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(_FilePath, sizeError);
    if (sizeError || size > kLargestSaveFile) {
        KeepAside(sizeError ? "it cannot be read" : "it is far too large");
        return false;
    }
    std::string error;
    const std::optional<std::string> encrypted = AtomicFile::Read(_FilePath, &error);
    if (!encrypted) {
        KeepAside("it cannot be read (" + error + ")");
        return false;
    }
    Debug::Log("Encrypted:   " + *encrypted + " \n");
    const std::optional<std::string> decrypted = EncryptorClass::Decrypt(*encrypted, &error);
    if (!decrypted) {
        KeepAside(error);
        return false;
    }
    Debug::Log("Decrypted:   " + *decrypted + " \n");
    // The padding check alone lets random bytes through now and then, so the
    // text must also be a record before it replaces the live one.
    std::optional<SavedData> record = JsonUtility::FromJson<SavedData>(*decrypted, &error);
    if (!record) {
        KeepAside("it does not hold a progress record (" + error + ")");
        return false;
    }
    FinishLoad(std::move(*record));
    return true;
}

void GameSaveHelper::FinishLoad(SavedData record) {
    _SavedData = std::move(record);
    if (_SavedData._LevelsCompleted > 0) PlayerPrefs::SetInt(DataStrings::_Tutorial, 1);
    if (_SavedData._CompleteLevels.empty()) {
        _SavedData._CompleteLevels.resize(SavedData::kLevelEntries);
    }
    if (!OnSaveFileLoaded.empty()) OnSaveFileLoaded.Invoke();
}

// The unreadable file is copied aside before any save can replace it, so a
// player's progress is never lost to a damaged or foreign file.
void GameSaveHelper::KeepAside(const std::string& reason) {
    std::string message = "The save file " + _FilePath + " is unreadable (" + reason +
                          "); the game goes on with the progress it has";
    const std::optional<std::string> content = AtomicFile::Read(_FilePath);
    if (content && *content == LastKeptAsideContent()) {
        Debug::LogError(message);
        return;
    }
    const std::filesystem::path aside = AtomicFile::AsidePathFor(_FilePath);
    std::error_code copyError;
    std::filesystem::copy_file(_FilePath, aside, copyError);
    if (copyError) {
        message += "; it could not be copied aside: " + copyError.message();
    } else {
        keptAside_ = aside;
        if (content) LastKeptAsideContent() = *content;
        message += "; it was copied to " + aside.string();
    }
    Debug::LogError(message);
}

void GameSaveHelper::DeleteData() {
    std::error_code ignored;
    std::filesystem::remove(_FilePath, ignored);
}

void GameSaveHelper::GetExtraStars(int stars) {
    extraStars = stars;
    StartCoroutine(VideoWatchForStars());
}

void GameSaveHelper::OnVideoWatchedForExtraStars() { StartCoroutine(VideoWatchForStars()); }

Routine GameSaveHelper::VideoWatchForStars() { co_await WaitForSeconds{0.5f}; }
