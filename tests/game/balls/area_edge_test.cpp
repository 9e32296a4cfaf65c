#include <limits>
#include <string>

#include "game/balls/area_edge.h"
#include "tests/game/balls/balls_fixture.h"

using namespace engine;
using namespace game;

namespace balls_test {
namespace {

// An L of two boxes, as a level builds an area's triggers over its cells:
// x 0..1 by z 0..0.5, and x 0..0.5 by z 0.5..1 on top of its left half. The
// area stands away from the origin, so its room is read in its own space.
class AreaEdgeTest : public BallsTest {
protected:
    void SetUp() override {
        BallsTest::SetUp();
        GameObject* object = GameObject::Create("LArea");
        object->transform()->SetPosition(kPlace);
        for (const Bounds& box : {Bounds({0.5f, 0.1f, 0.25f}, {1.0f, 0.2f, 0.5f}),
                                  Bounds({0.25f, 0.1f, 0.75f}, {0.5f, 0.2f, 0.5f})}) {
            auto* trigger = object->AddComponent<BoxCollider>();
            trigger->SetCenter(box.center);
            trigger->SetSize(box.size());
            trigger->SetIsTrigger(true);
        }
        area_ = object->AddComponent<AreaInfo>();
    }

    static constexpr Vector3 kPlace{2.0f, 0.0f, -3.0f};
    AreaInfo* area_ = nullptr;
};

TEST_F(AreaEdgeTest, TheRoomIsTheDistanceToTheNearestEdgeOfTheWholeFloor) {
    struct Case {
        const char* name;
        float x, z;
        float room;
    };
    const Case cases[] = {
        {"the long arm, nearest its end", 0.8f, 0.25f, 0.2f},
        {"on the side the boxes share", 0.25f, 0.5f, 0.25f},
        {"beside the inner corner, above", 0.45f, 0.7f, 0.05f},
        {"beside the inner corner, below", 0.7f, 0.45f, 0.05f},
        {"facing the inner corner", 0.45f, 0.45f, 0.0707f},
        {"in the notch of the L", 0.6f, 0.6f, 0.0f},
        {"far outside", -0.3f, 2.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float room = AreaEdge::Room(*area_, kPlace + Vector3(c.x, 0.11f, c.z));
        // Found in a few directions only: never short, a few hundredths long
        // at most.
        EXPECT_GE(room, c.room - 1e-4f);
        EXPECT_LE(room, c.room * 1.03f + 1e-4f);
    }
}

TEST_F(AreaEdgeTest, AnAreaWithoutBoxesSetsNoBound) {
    auto* bare = GameObject::Create("Bare")->AddComponent<AreaInfo>();
    EXPECT_EQ(AreaEdge::Room(*bare, Vector3::zero()), std::numeric_limits<float>::infinity());
}

}  // namespace
}  // namespace balls_test
