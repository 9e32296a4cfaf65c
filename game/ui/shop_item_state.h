#pragma once

namespace game {

// How an entry of the fill-item shop stands. The values are what an entry
// keeps, so they stay as numbered.
enum class ShopItemState {
    Locked = 0,
    Unlocked = 1,
    Selected = 2,
};

}  // namespace game
