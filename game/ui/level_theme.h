#pragma once

namespace game {

// Which entry of a per-level theme list a level uses: levels 1..M take
// entries 0..M-1 and the catalogue wraps after level M.
class LevelTheme {
public:
    // -1 when the catalogue is empty.
    static int Index(int currentLevel, int maxLevel);
    // A negative index names the last entry.
    static int Wrap(int index, int maxLevel) { return index < 0 ? maxLevel - 1 : index; }
};

}  // namespace game
