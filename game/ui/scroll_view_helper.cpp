/*
 * Writes _StartingPos once as the scroll view's horizontal position, if one is assigned.
 */
#include "game/ui/scroll_view_helper.h"

#include "engine/ui/scroll_rect.h"

using namespace engine;

namespace game {

void ScrollViewHelper::Start() {
    if (_ScrollRect) _ScrollRect->SetHorizontalNormalizedPosition(_StartingPos);
}

}  // namespace game
