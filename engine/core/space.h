#pragma once

namespace engine {

// Which axes a move or a turn is given along. `Local`: the parent's
// coordinates (the world's for a root), the space the local position and
// rotation are kept in; `World`: the world's; `Self`: the object's own axes.
enum class Space { Local, World, Self };

}  // namespace engine
