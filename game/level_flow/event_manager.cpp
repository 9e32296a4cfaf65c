#include "game/level_flow/event_manager.h"

using namespace engine;

namespace game {

void EventManager::Awake() { PublishInstance(); }

void EventManager::MoveToSecondStep() {
    if (!SecondStepStarted.empty()) SecondStepStarted.Invoke();
}

}  // namespace game
