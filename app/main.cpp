#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"

int main() {
    Runtime::Reset();
    PlayerLoop::RunFrames(120);
    return 0;
}
