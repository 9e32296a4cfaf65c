#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/persistence/saved_data.h"

namespace game {

// The save file's text: the record's compact JSON, as ASCII, encrypted and
// carried as Base64 (EncryptorClass). Writer and reader agree: a record read
// is brought within the record's limits, the text of such a record stays far
// below kLargestFile, and a text beyond it is never written, so whatever is
// written reads back.
class SaveText {
public:
    // A save file is a few kilobytes; anything far larger is not ours.
    static constexpr std::uintmax_t kLargestFile = 4u << 20;

    struct Decoded {
        std::optional<SavedData> record;
        // The plain text, once decrypted.
        std::string decrypted;
        // Why there is no record.
        std::string error;
        // The fields that were brought within limits, comma-separated.
        std::string corrected;
    };
    static Decoded Decode(std::string_view text);

    struct Encoded {
        std::string json;
        // Nothing, with the reason in `error`, when the record cannot be
        // encrypted or its text would be larger than a reader accepts.
        std::optional<std::string> text;
        std::string error;
    };
    static Encoded Encode(const SavedData& record);
};

}  // namespace game
