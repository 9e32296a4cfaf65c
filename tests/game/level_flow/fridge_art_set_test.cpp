#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "game/level_flow/fridge_art_set.h"

using namespace engine;
using namespace game;

namespace {

// Seven pieces in rows of three, a step of (3, -3) from the start piece:
// rows at y 0, -3 and -6 with x 0, 3 and 6; the seventh starts a third row.
TEST(FridgeArtSet, LaysOutTheChildrenInRowsFromTheStartPiece) {
    Runtime::Reset();
    GameObject* wall = GameObject::Create("ArtWorkSection");
    GameObject* start = GameObject::Create("Start");
    for (int i = 0; i < 7; ++i)
        GameObject::Create("Art_" + std::to_string(i + 1), wall->transform());
    auto* layout = wall->AddComponent<FridgeArtSet>();
    layout->_StartPiece = start->transform();
    EXPECT_EQ(layout->_ColoumCount, 3);
    layout->SetPositions();
    const Vector3 expected[] = {{0, 0, 0},  {3, 0, 0},  {6, 0, 0}, {0, -3, 0},
                                {3, -3, 0}, {6, -3, 0}, {0, -6, 0}};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const Vector3 at = wall->transform()->GetChild(i)->position();
        EXPECT_NEAR(at.x, expected[i].x, 1e-5f);
        EXPECT_NEAR(at.y, expected[i].y, 1e-5f);
        EXPECT_NEAR(at.z, expected[i].z, 1e-5f);
    }
    Runtime::Reset();
}

}  // namespace
