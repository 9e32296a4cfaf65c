#include "game/level_flow/event_manager.h"

void EventManager::Awake() {
    if (!Instance) Instance = this;
}

void EventManager::MoveToSecondStep() {
    if (!SecondStepStarted.empty()) SecondStepStarted.Invoke();
}
