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
    // be understood (or is larger than a preference file may be) is moved
    // aside as "<file>.bad-<unix time>" and the store starts empty. A file
    // that cannot be read at all, or not moved aside, is left alone: the
    // store then starts empty and is not written this run, with one log
    // line. Returns false in these cases.
    static bool Open(const std::filesystem::path& file);
    // The file exists but could not be read or kept aside, so nothing is
    // written to it this run.
    static bool writesBlocked();
    // Replaces the store by the values of a preference file's text; false,
    // with the reason, when the text is damaged (the store is then as it was).
    static bool LoadText(std::string_view text, std::string* error = nullptr);
    // The text a write puts in the file.
    static std::string ToText();
    // Detaches the store from its file without writing; the store is emptied.
    static void Close();
    static const std::filesystem::path& filePath();
    static bool hasUnsavedChanges();
    // The end-of-frame write: only when something changed since the last
    // attempt, so a failing disk logs once per change, not once per frame.
    static void SaveIfChanged();
};

}  // namespace engine
