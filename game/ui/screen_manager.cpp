#include "game/ui/screen_manager.h"

void ScreenManager::Awake() { PublishInstance(); }
