#pragma once

namespace engine {

// Whether one query (a ray cast) hits trigger colliders: as the global
// Physics::queriesHitTriggers() says, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace engine
