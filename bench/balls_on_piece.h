#pragma once

#include <algorithm>

#include "engine/core/game_object.h"
#include "game/balls/ball_helper.h"
#include "game/level_flow/game_manager.h"

// The balls the level controller has in play and shows: the load a frame of
// the fill stage draws and simulates.
inline int BallsOnThePiece() {
    const game::GameManager* controller = game::GameManager::Instance.get();
    if (controller == nullptr) return 0;
    return static_cast<int>(
        std::count_if(controller->_BallHelperList.begin(), controller->_BallHelperList.end(),
                      [](const engine::Ref<game::BallHelper>& ball) {
                          return ball && ball->gameObject()->activeInHierarchy();
                      }));
}
