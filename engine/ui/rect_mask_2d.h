#pragma once

#include "engine/core/behaviour.h"

namespace engine {

// Clips everything below to this element's rectangle, both what is drawn
// and where the pointer can hit (a scroll view's viewport). The canvas reads
// it while it walks the interface.
class RectMask2D : public Behaviour {};

}  // namespace engine
