#pragma once

// The progress access moved down to the save component's folder; this name
// stays until the colour wheel includes it from there.
#include "game/persistence/saved_progress.h"
