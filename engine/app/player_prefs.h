#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The key-value preference store: a few settings and counters that live
// outside the save file. Values keep their type: reading a key as another
// type gives the default. The store lives in memory; once opened on a file
// it is written there, atomically, at the end of every frame that changed it
// and when the program quits.
class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the store now; false (with one log line) when the file could not
    // be written. A store that is not backed by a file has nothing to write.
    static bool Save();

    // Engine side: backs the store by `file` and loads it. A file that cannot
    // be understood is kept aside as "<file>.bad-<unix time>" and the store
    // starts empty. Returns false in that case.
    static bool Open(const std::filesystem::path& file);
    // Detaches the store from its file without writing; the store is emptied.
    static void Close();
    static const std::filesystem::path& filePath();
    static bool hasUnsavedChanges();
    // The end-of-frame write: only when something changed since the last
    // attempt, so a failing disk logs once per change, not once per frame.
    static void SaveIfChanged();
};

}  // namespace engine
