// The save file's reader on whole files: Base64, the cipher and the record.
// Whatever it accepts must be within the record's limits, written back and
// read again unchanged.
#include "game/persistence/save_text.h"
#include "game/persistence/encryptor_class.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/targets/save_fuzz_settings.h"

using namespace engine;

using namespace game;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SilenceLog();
    UseFuzzCipherSettings();
    const SaveText::Decoded decoded = SaveText::Decode(AsText(data, size));
    if (!decoded.record) return 0;
    CheckRoundTrip(*decoded.record);
    return 0;
}
