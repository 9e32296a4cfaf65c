// The preference file's reader. Whatever it accepts is written back and
// read again to the same text.
#include <string>

#include "engine/app/player_prefs.h"
#include "tests/fuzz/fuzz_support.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SilenceLog();
    if (!PlayerPrefs::LoadText(AsText(data, size))) return 0;
    const std::string written = PlayerPrefs::ToText();
    std::string error;
    FUZZ_CHECK(PlayerPrefs::LoadText(written, &error));
    FUZZ_CHECK(PlayerPrefs::ToText() == written);
    return 0;
}
