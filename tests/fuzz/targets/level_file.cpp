// The level file reader: a file from --assets may hold anything. A bad file
// gives one line naming it; a good one keeps every promise the level
// builders rely on.
#include <string>

#include "content/levels/level_file.h"
#include "content/levels/level_regions.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SilenceLog();
    const LevelFile::Result read = LevelFile::Parse(AsText(data, size), "fuzz.json");
    if (!read.level) {
        FUZZ_CHECK(read.error.rfind("fuzz.json:", 0) == 0);
        FUZZ_CHECK(read.error.find('\n') == std::string::npos);
        return 0;
    }
    const LevelData& level = *read.level;
    FUZZ_CHECK(read.error.empty());
    FUZZ_CHECK(level.number >= 1 && level.number <= 9999);
    FUZZ_CHECK(level.rows() >= 1 && level.rows() <= 48);
    FUZZ_CHECK(level.columns() >= 1 && level.columns() <= 48);
    for (const std::string& row : level.picture) {
        FUZZ_CHECK(static_cast<int>(row.size()) == level.columns());
    }
    FUZZ_CHECK(level.cellSize >= 0.1f && level.cellSize <= 0.6f);
    for (const LevelRegion& region : LevelRegions::Find(level)) {
        FUZZ_CHECK(region.capacity >= 1);
        FUZZ_CHECK(region.paletteIndex >= 0 &&
                   static_cast<std::size_t>(region.paletteIndex) < level.palette.size());
    }
    for (const LevelCell& coin : level.coins)
        FUZZ_CHECK(level.CellAt(coin.column, coin.row) != '.');
    return 0;
}
