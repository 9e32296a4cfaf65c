#pragma once

// Makes the loading scene and the game scene loadable by name.
void RegisterScenes();
