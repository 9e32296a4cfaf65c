// The save file's reader on plain record text, encrypted first so that the
// fuzzer's JSON reaches the record reader through the same path a file
// takes (random bytes almost never decrypt).
#include "game/persistence/encryptor_class.h"
#include "game/persistence/save_text.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/targets/save_fuzz_settings.h"

using namespace engine;

using namespace game;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SilenceLog();
    UseFuzzCipherSettings();
    const std::optional<std::string> text = EncryptorClass::Encrypt(AsText(data, size));
    FUZZ_CHECK(text.has_value());
    const SaveText::Decoded decoded = SaveText::Decode(*text);
    if (!decoded.record) return 0;
    CheckRoundTrip(*decoded.record);
    return 0;
}
