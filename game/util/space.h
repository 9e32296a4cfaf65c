#pragma once

// Which coordinates a path or a turn is given in: the parent's (`Local`),
// the world's, or the object's own axes.
enum class Space { Local = 0, World = 1, Self = 2 };
