// Pours balls the way a careful player does into regions of a level built
// from its file (the cup moved from cell to cell of one region, two balls a
// shot, landing at the cup's target height and sliding there with their
// height frozen; balls that no area counted fall freely 0.1 s later), with
// the real physics, and checks that a region takes its capacity without a
// ball ending outside it.

#include <gtest/gtest.h>

#include <random>
#include <unordered_set>

#include "content/levels/level_builder.h"
#include "content/levels/level_file.h"
#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

using namespace engine;

namespace {

// A one-cell region (r), a long thin one (t), an L shape (p), among others.
constexpr const char* kLevel = R"({
  "number": 1, "name": "Pour", "product": "Pour",
  "palette": {"y": "yellow", "r": "red", "t": "teal", "p": "purple", "g": "green"},
  "picture": [
    "yyyyyyyyy",
    "yrytttttt",
    "yyyyyyyyy",
    "ypppggggg",
    "ypyyggggg",
    "ypyyggggg"
  ]
})";

constexpr float kStep = 0.02f;
// The game's fire rate: a shot of two balls every 0.2 s.
constexpr int kFramesPerShot = 10;
constexpr float kReleaseDelay = 0.1f;
constexpr int kSettleFrames = 150;

// Counts a ball once, for the first area whose trigger it enters.
struct AreaCounter : MonoBehaviour {
    int area = 0;
    std::unordered_set<const Rigidbody*>* counted = nullptr;
    void OnTriggerEnter(Collider* other) override {
        Rigidbody* body = other->attachedRigidbody();
        if (body == nullptr || !other->CompareTag("Ball")) return;
        if (counted->insert(body).second) {
            body->SetConstraints(RigidbodyConstraints::FreezePositionY);
        }
    }
};

// Where the balls are once they have been let go and have settled: on the
// region's floor, on top of other balls in it, or outside it.
struct Poured {
    int onFloor = 0;
    int stacked = 0;
    int outside = 0;
};

class CapacityPour : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        Time::SetDeterministic(true, kStep);
        counted_.clear();
        const LevelFile::Result read = LevelFile::Parse(kLevel, "pour.json");
        ASSERT_TRUE(read.level) << read.error;
        level_ = *read.level;
        blueprint_ = LevelBuilder::Build(level_);
        GameObject* mould = GameObject::Create("CarvedPiece");
        mould->AddComponent<MeshCollider>()->SetSharedMesh(blueprint_.carvedPiece);
        for (std::size_t i = 0; i < blueprint_.areas.size(); ++i) {
            for (const Bounds& box : blueprint_.areas[i].triggers) {
                GameObject* trigger = GameObject::Create(blueprint_.areas[i].name);
                trigger->transform()->SetPosition(box.center);
                auto* collider = trigger->AddComponent<BoxCollider>();
                collider->SetSize(box.size());
                collider->SetIsTrigger(true);
                auto* counter = trigger->AddComponent<AreaCounter>();
                counter->area = static_cast<int>(i);
                counter->counted = &counted_;
            }
        }
    }
    void TearDown() override {
        Runtime::Reset();
        Time::SetDeterministic(true);
    }

    const LevelAreaBlueprint& AreaOf(char symbol, int column, int row) {
        for (const LevelAreaBlueprint& area : blueprint_.areas) {
            for (const Bounds& box : area.triggers) {
                const Vector3 centre = CellCentre(column, row);
                if (level_.palette[static_cast<std::size_t>(area.paletteIndex)].symbol == symbol &&
                    box.Contains(Vector3(centre.x, box.center.y, centre.z))) {
                    return area;
                }
            }
        }
        ADD_FAILURE() << "no area at " << column << ", " << row;
        return blueprint_.areas.front();
    }

    Vector3 CellCentre(int column, int row) const {
        const float s = level_.cellSize;
        return {
            (static_cast<float>(column) + 0.5f - 0.5f * static_cast<float>(level_.columns())) * s,
            blueprint_.landingHeight,
            (0.5f * static_cast<float>(level_.rows()) - static_cast<float>(row) - 0.5f) * s};
    }

    // The cup visits the area's cells in turn; both balls of a shot land
    // under it, a centimetre apart.
    Poured Pour(const LevelAreaBlueprint& area, int balls) {
        std::vector<Vector3> stops;
        for (const Bounds& box : area.triggers) {
            for (float x = box.min().x + level_.cellSize * 0.5f; x < box.max().x;
                 x += level_.cellSize) {
                for (float z = box.min().z + level_.cellSize * 0.5f; z < box.max().z;
                     z += level_.cellSize) {
                    stops.emplace_back(x, blueprint_.landingHeight, z);
                }
            }
        }
        std::mt19937 random(11);
        std::uniform_real_distribution<float> jitter(-0.01f, 0.01f);
        struct Landed {
            Ref<Rigidbody> body;
            float at;
        };
        std::vector<Landed> landed;
        for (int fired = 0; fired < balls;) {
            const Vector3 cup = stops[static_cast<std::size_t>(fired / 2) % stops.size()];
            for (int i = 0; i < 2 && fired < balls; ++i, ++fired) {
                landed.push_back(
                    {Drop(cup + Vector3(jitter(random), 0.0f, jitter(random))), Time::time()});
            }
            for (int frame = 0; frame < kFramesPerShot; ++frame) {
                PlayerLoop::RunFrame();
                Release(landed);
            }
        }
        for (int frame = 0; frame < kSettleFrames; ++frame) {
            PlayerLoop::RunFrame();
            Release(landed);
        }
        // Let every ball go: a ball squeezed into too little room rises
        // onto the others or over a wall.
        for (const Landed& ball : landed) ball.body->SetConstraints(RigidbodyConstraints::None);
        for (int frame = 0; frame < kSettleFrames; ++frame) PlayerLoop::RunFrame();
        Poured result;
        for (const Landed& ball : landed) {
            const Vector3 position = ball.body->transform()->position();
            if (!Inside(area, position) || position.y < 0.0f) {
                ++result.outside;
            } else if (position.y > blueprint_.landingHeight + 0.025f) {
                ++result.stacked;
            } else {
                ++result.onFloor;
            }
        }
        return result;
    }

private:
    bool Inside(const LevelAreaBlueprint& area, Vector3 position) const {
        for (const Bounds& box : area.triggers) {
            if (position.x >= box.min().x && position.x <= box.max().x &&
                position.z >= box.min().z && position.z <= box.max().z) {
                return true;
            }
        }
        return false;
    }

    Rigidbody* Drop(Vector3 at) {
        GameObject* ball = GameObject::Create("ball");
        ball->tag = "Ball";
        ball->transform()->SetPosition(at);
        ball->AddComponent<SphereCollider>()->SetRadius(0.05f);
        auto* body = ball->AddComponent<Rigidbody>();
        body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
        body->SetConstraints(RigidbodyConstraints::FreezePositionY);
        return body;
    }

    template <class Balls>
    void Release(Balls& landed) {
        for (auto& ball : landed) {
            if (ball.at < 0.0f || Time::time() - ball.at < kReleaseDelay) continue;
            ball.at = -1.0f;
            if (!counted_.count(ball.body.get()))
                ball.body->SetConstraints(RigidbodyConstraints::None);
        }
    }

    LevelData level_;
    LevelBlueprint blueprint_;
    std::unordered_set<const Rigidbody*> counted_;
};

struct RegionCase {
    const char* name;
    char symbol;
    int column;
    int row;
};

class CapacityPourTable : public CapacityPour, public ::testing::WithParamInterface<RegionCase> {};

// The capacity fits, and half as much again does not: the formula uses
// more than two thirds of the room the physics finds.
TEST_P(CapacityPourTable, ARegionTakesItsCapacityButNotHalfAsMuchAgain) {
    const RegionCase& c = GetParam();
    const LevelAreaBlueprint& area = AreaOf(c.symbol, c.column, c.row);
    const int capacity = area.capacity;
    ASSERT_GT(capacity, 0);
    const Poured full = Pour(area, capacity);
    EXPECT_EQ(full.onFloor, capacity) << full.stacked << " stacked, " << full.outside << " outside";
    EXPECT_EQ(full.outside, 0);

    SetUp();
    const int more = (capacity * 3 + 1) / 2;
    const Poured over = Pour(AreaOf(c.symbol, c.column, c.row), more);
    EXPECT_LT(over.onFloor, more) << "capacity " << capacity << " leaves room for " << more;
}

INSTANTIATE_TEST_SUITE_P(Regions, CapacityPourTable,
                         ::testing::Values(RegionCase{"OneCell", 'r', 1, 1},
                                           RegionCase{"LongThin", 't', 3, 1},
                                           RegionCase{"LShape", 'p', 1, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
