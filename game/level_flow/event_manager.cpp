#include "game/level_flow/event_manager.h"

void EventManager::Awake() { PublishInstance(); }

void EventManager::MoveToSecondStep() {
    if (!SecondStepStarted.empty()) SecondStepStarted.Invoke();
}
