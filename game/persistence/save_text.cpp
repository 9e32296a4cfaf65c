#include "game/persistence/save_text.h"

#include "engine/app/json_utility.h"
#include "game/persistence/encryptor_class.h"

using namespace engine;

namespace game {

SaveText::Decoded SaveText::Decode(std::string_view text) {
    Decoded decoded;
    std::optional<std::string> decrypted = EncryptorClass::Decrypt(text, &decoded.error);
    if (!decrypted) return decoded;
    decoded.decrypted = std::move(*decrypted);
    // The padding check alone lets random bytes through now and then, so the
    // text must also be a record before it replaces the live one.
    std::string error;
    decoded.record = JsonUtility::FromJson<SavedData>(decoded.decrypted, &error);
    if (!decoded.record) {
        decoded.error = "it does not hold a progress record (" + error + ")";
        return decoded;
    }
    decoded.corrected = decoded.record->KeepWithinLimits();
    return decoded;
}

SaveText::Encoded SaveText::Encode(const SavedData& record) {
    Encoded encoded;
    encoded.json = JsonUtility::ToJson(record);
    encoded.text = EncryptorClass::Encrypt(encoded.json, &encoded.error);
    if (encoded.text && encoded.text->size() > kLargestFile) {
        encoded.error = "the record has grown to " + std::to_string(encoded.text->size()) +
                        " bytes of save text, more than a save file may hold";
        encoded.text.reset();
    }
    return encoded;
}

}  // namespace game
