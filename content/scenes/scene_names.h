#pragma once

// The two scenes of the game, loaded by name.
inline constexpr const char* kLoadingSceneName = "Loading";
inline constexpr const char* kGameSceneName = "Game";
