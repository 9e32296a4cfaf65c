#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// The save file's cipher: AES-256-CBC with PKCS#7 padding, carried as
// Base64. The key (32 ASCII characters) and the initialisation vector (16)
// are build settings in the "SaveCipher" resource, loaded on first use.
class EncryptorClass {
public:
    static std::string _Key;
    static std::string _IV;

    // Base64 of the ciphertext of `decrypted` (each character outside ASCII
    // becomes one '?'); nothing when the cipher settings are missing.
    static std::optional<std::string> Encrypt(std::string_view decrypted,
                                              std::string* error = nullptr);
    // The plain text; nothing, with the reason, when the text is not Base64,
    // has the wrong length, has bad padding or the settings are missing.
    static std::optional<std::string> Decrypt(std::string_view encrypted,
                                              std::string* error = nullptr);

    // Reads the "SaveCipher" resource; false with one log line when it is
    // missing, damaged or its values have the wrong length. The settings
    // belong to the install: without them no save can be read or written,
    // and the program stops before it touches the player's data.
    static bool LoadSettings();
    static bool hasSettings();

    // The save text is ASCII both ways: each other character, and each byte
    // that is not part of a whole UTF-8 character, becomes one '?'.
    static std::string ToAscii(std::string_view text);

    static std::string ToBase64(std::string_view bytes);
    static std::optional<std::string> FromBase64(std::string_view text);
};

}  // namespace game
