#pragma once

#include "game/persistence/encryptor_class.h"
#include "game/persistence/save_text.h"
#include "tests/fuzz/fuzz_support.h"

// Settings of the fuzz runs' own; the targets never read the install's.
inline void UseFuzzCipherSettings() {
    game::EncryptorClass::_Key = "fuzz-key-0123456789abcdefghijklm";
    game::EncryptorClass::_IV = "fuzz-iv-01234567";
}

// A record that was read is within limits, so its text fits a save file and
// reads back as the same record with nothing to correct.
inline void CheckRoundTrip(const game::SavedData& record) {
    game::SavedData limited = record;
    FUZZ_CHECK(limited.KeepWithinLimits().empty());
    const game::SaveText::Encoded encoded = game::SaveText::Encode(record);
    FUZZ_CHECK(encoded.text.has_value());
    const game::SaveText::Decoded again = game::SaveText::Decode(*encoded.text);
    FUZZ_CHECK(again.record.has_value());
    FUZZ_CHECK(again.corrected.empty());
    FUZZ_CHECK(*again.record == record);
}
