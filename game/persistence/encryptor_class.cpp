#include "game/persistence/encryptor_class.h"

#include <openssl/evp.h>

#include <array>
#include <memory>

#include "engine/app/json_utility.h"
#include "engine/app/resources.h"
#include "engine/core/debug.h"

using namespace engine;

namespace game {

std::string EncryptorClass::_Key;
std::string EncryptorClass::_IV;

namespace {

constexpr std::size_t kKeyLength = 32;
constexpr std::size_t kIvLength = 16;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

struct CipherSettings {
    std::string key;
    std::string iv;
    template <class V>
    void Fields(V& v) {
        v("key", key);
        v("iv", iv);
    }
};

bool IsAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) > 127) return false;
    }
    return true;
}

// How many continuation bytes follow a UTF-8 lead byte; -1 for a byte that
// cannot start a character.
int ContinuationBytes(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 1;
    if (lead >= 0xE0 && lead <= 0xEF) return 2;
    if (lead >= 0xF0 && lead <= 0xF4) return 3;
    return -1;
}

// The length of the UTF-8 character at the start of `text`; 1 for a byte
// that does not start a whole one.
std::size_t CharacterLength(std::string_view text) {
    const int continuations = ContinuationBytes(static_cast<unsigned char>(text.front()));
    if (continuations < 0 || text.size() <= static_cast<std::size_t>(continuations)) return 1;
    for (int i = 1; i <= continuations; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 1;
    }
    return static_cast<std::size_t>(continuations) + 1;
}

}  // namespace

std::string EncryptorClass::ToAscii(std::string_view text) {
    std::string ascii;
    ascii.reserve(text.size());
    while (!text.empty()) {
        if (static_cast<unsigned char>(text.front()) <= 127) {
            ascii += text.front();
            text.remove_prefix(1);
            continue;
        }
        ascii += '?';
        text.remove_prefix(CharacterLength(text));
    }
    return ascii;
}

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<std::string> RunCipher(std::string_view input, bool encrypt, std::string* error) {
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    const auto* key = reinterpret_cast<const unsigned char*>(EncryptorClass::_Key.data());
    const auto* iv = reinterpret_cast<const unsigned char*>(EncryptorClass::_IV.data());
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key, iv,
                                      encrypt ? 1 : 0) != 1) {
        if (error) *error = "the cipher could not be set up";
        return std::nullopt;
    }
    std::string output(input.size() + EVP_MAX_BLOCK_LENGTH, '\0');
    int written = 0;
    int finalWritten = 0;
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    const bool updated = EVP_CipherUpdate(context.get(), out, &written,
                                          reinterpret_cast<const unsigned char*>(input.data()),
                                          static_cast<int>(input.size())) == 1;
    if (!updated || EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) != 1) {
        if (error) *error = encrypt ? "encryption failed" : "wrong length or bad padding";
        return std::nullopt;
    }
    output.resize(static_cast<std::size_t>(written + finalWritten));
    return output;
}

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

constexpr const char* kSettingsResource = "SaveCipher";

// Why the settings cannot be used, or empty once they are in place.
std::string SettingsProblem() {
    if (!Resources::Exists(kSettingsResource)) return "are missing";
    std::string error;
    const std::optional<std::string> text = Resources::LoadText(kSettingsResource, &error);
    if (!text) return "cannot be read (" + error + ")";
    const std::optional<CipherSettings> settings =
        JsonUtility::FromJson<CipherSettings>(*text, &error);
    if (!settings) return "are damaged (" + error + ")";
    if (settings->key.size() != kKeyLength || settings->iv.size() != kIvLength ||
        !IsAscii(settings->key) || !IsAscii(settings->iv)) {
        return "need a 32-character key and a 16-character vector, both ASCII";
    }
    EncryptorClass::_Key = settings->key;
    EncryptorClass::_IV = settings->iv;
    return {};
}

}  // namespace

bool EncryptorClass::LoadSettings() {
    const std::string problem = SettingsProblem();
    if (!problem.empty()) {
        Debug::LogError("The install is incomplete: the save cipher settings (resource " +
                        std::string(kSettingsResource) + " in " + Resources::root().string() +
                        ") " + problem);
        return false;
    }
    return true;
}

bool EncryptorClass::hasSettings() { return _Key.size() == kKeyLength && _IV.size() == kIvLength; }

std::optional<std::string> EncryptorClass::Encrypt(std::string_view decrypted, std::string* error) {
    if (!hasSettings() && !LoadSettings()) {
        if (error) *error = "no cipher settings";
        return std::nullopt;
    }
    std::optional<std::string> cipherText = RunCipher(ToAscii(decrypted), true, error);
    if (!cipherText) return std::nullopt;
    return ToBase64(*cipherText);
}

std::optional<std::string> EncryptorClass::Decrypt(std::string_view encrypted, std::string* error) {
    if (!hasSettings() && !LoadSettings()) {
        if (error) *error = "no cipher settings";
        return std::nullopt;
    }
    std::optional<std::string> cipherText = FromBase64(encrypted);
    if (!cipherText) {
        if (error) *error = "not Base64 text";
        return std::nullopt;
    }
    std::optional<std::string> plain = RunCipher(*cipherText, false, error);
    if (!plain) return std::nullopt;
    return ToAscii(*plain);
}

std::string EncryptorClass::ToBase64(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (left > 1) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        text += left > 2 ? kAlphabet[group & 63] : '=';
    }
    return text;
}

// Strict: the standard alphabet, '=' padding only at the end, whole groups,
// no white space.
std::optional<std::string> EncryptorClass::FromBase64(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool lastGroup = i + 4 == text.size();
        std::array<int, 4> values{};
        int padding = 0;
        for (int j = 0; j < 4; ++j) {
            const char c = text[i + j];
            if (c == '=' && lastGroup && j >= 2) {
                ++padding;
                values[j] = 0;
                continue;
            }
            if (padding > 0) return std::nullopt;
            values[j] = Base64Value(c);
            if (values[j] < 0) return std::nullopt;
        }
        const std::uint32_t group =
            (values[0] << 18) | (values[1] << 12) | (values[2] << 6) | values[3];
        bytes += static_cast<char>((group >> 16) & 0xFF);
        if (padding < 2) bytes += static_cast<char>((group >> 8) & 0xFF);
        if (padding < 1) bytes += static_cast<char>(group & 0xFF);
    }
    return bytes;
}

}  // namespace game
