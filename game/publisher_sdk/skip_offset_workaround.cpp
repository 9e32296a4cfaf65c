/*
 * Only logs that the interstitial skip offset has no effect on this platform; no setting is
 * changed.
 */
#include "game/publisher_sdk/skip_offset_workaround.h"

#include "engine/core/debug.h"

using namespace engine;

namespace Kestrel {

void SkipOffsetWorkaround::SetOffset() {
    Debug::Log("[TRELLIS] The interstitial skip offset of " +
               std::to_string(INTERSTITIAL_SKIP_OFFSET) +
               " seconds is an Android setting; it does not apply on this platform");
}

}  // namespace Kestrel
