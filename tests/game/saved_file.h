#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/app/atomic_file.h"
#include "engine/app/json_utility.h"
#include "game/persistence/encryptor_class.h"
#include "game/persistence/saved_data.h"

using namespace engine;

// The progress record as the save file in `dataFolder` holds it now, read
// the way the game reads it; nothing when there is no readable file.
inline std::optional<game::SavedData> ReadSavedFile(const std::filesystem::path& dataFolder) {
    const std::optional<std::string> text = AtomicFile::Read(dataFolder / "PlayerData.save");
    if (!text) return std::nullopt;
    const std::optional<std::string> json = game::EncryptorClass::Decrypt(*text);
    if (!json) return std::nullopt;
    return JsonUtility::FromJson<game::SavedData>(*json);
}
