#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "content/scenes/level_flow_driver.h"
#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input_injector.h"
#include "engine/math/bounds.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/balls/area_info.h"
#include "game/balls/ball_helper.h"
#include "game/level_flow/game_manager.h"
#include "tests/e2e/level_screen_fixture.h"

using namespace engine;
using namespace game;

namespace {

// The cup is within this many pixels of where the player wants it.
constexpr float kOnTheSpot = 2.0f;
constexpr int kSteeringSteps = 12;
constexpr int kFramesPerSecond = 60;
// The tilt takes 2 s; a ring that is still up after this went wrong.
constexpr int kReadyTimeoutFrames = 4 * kFramesPerSecond;

// A player holds the cup still over the smallest region of a level for a
// second of pouring: the cup is seen where its balls land, so that region
// takes most of them. A small region is full after a few balls and refuses
// the rest, which have landed in it all the same: they count as its own.
class PourAimTest : public LevelScreenTest {
protected:
    void StartLevel(int level, std::uint32_t seed) {
        Runtime::Reset();
        ApplicationOptions application;
        application.dataDir = folder_.string();
        ASSERT_TRUE(Application::Initialize(application));
        // The run's random stream picks the balls and where they part; a
        // seed of its own keeps the measure the same whatever ran before.
        Random::InitState(seed);
        Time::SetDeterministic(true);
        LevelFlowDriver::Begin(0, level);
        PlayerLoop::RunFrames(30);
    }

    static AreaInfo* SmallestArea() {
        AreaInfo* smallest = nullptr;
        for (const Ref<AreaInfo>& area : GameManager::Instance->_Areas) {
            if (area && (smallest == nullptr || area->_BallCapacity < smallest->_BallCapacity)) {
                smallest = area.get();
            }
        }
        return smallest;
    }

    // The middle of the region's largest patch, at the height balls land:
    // a spot well inside it even where the region bends.
    static Vector3 SpotInside(const AreaInfo& area, float landingHeight) {
        Bounds largest;
        float largestSize = -1.0f;
        for (const Collider* patch : area.gameObject()->GetComponents<Collider>()) {
            const Bounds box = patch->bounds();
            const float size = box.size().x * box.size().z;
            if (size > largestSize) {
                largest = box;
                largestSize = size;
            }
        }
        return Vector3(largest.center.x, landingHeight, largest.center.z);
    }

    static Vector2 Seen(Vector3 world) {
        const Vector3 screen = Camera::main()->WorldToScreenPoint(world);
        return Vector2(screen.x, screen.y);
    }

    // Where the player sees the cup: its mesh.
    static Vector2 CupSeen() { return Seen(GameObject::Find("CupMesh")->transform()->position()); }

    // With the finger down, moves it by what still separates the cup from
    // `aim` on the screen until the cup is there, as an eye and a hand do.
    static void SteerCupOnto(Vector2& finger, Vector2 aim) {
        for (int step = 0; step < kSteeringSteps; ++step) {
            const Vector2 miss = aim - CupSeen();
            if (miss.magnitude() < kOnTheSpot) return;
            finger = finger + miss;
            InputInjector::MoveTo(finger, 4);
            PlayerLoop::RunFrames(5);
        }
    }

    static bool RingShown() { return Shown("FireTimer") != nullptr; }

    static bool Listed(const std::vector<Ref<Transform>>& balls, const Transform* ball) {
        return std::any_of(balls.begin(), balls.end(),
                           [ball](const Ref<Transform>& each) { return each.get() == ball; });
    }
};

TEST_F(PourAimTest, HoldingTheCupOverTheSmallestRegionFillsThatRegion) {
    // Levels with small regions beside larger ones of other colours, each
    // under a few random streams.
    const int levels[] = {1, 3, 10};
    const std::uint32_t seeds[] = {1, 2, 3};
    for (const int level : levels) {
        for (const std::uint32_t seed : seeds) {
            SCOPED_TRACE(::testing::Message() << "level " << level << ", seed " << seed);
            StopProgram();
            StartLevel(level, seed);
            ASSERT_NE(GameManager::Instance, nullptr);
            TapOn("ColorPicker");
            Transform* cup = GameManager::Instance->_Target.get();
            ASSERT_TRUE(cup && cup->gameObject()->activeInHierarchy()) << "no cup after a colour";
            AreaInfo* area = SmallestArea();
            ASSERT_NE(area, nullptr);
            const Vector2 aim = Seen(SpotInside(*area, cup->position().y));

            Vector2 finger = CupSeen();
            InputInjector::Press(finger);
            PlayerLoop::RunFrames(2);
            SteerCupOnto(finger, aim);
            ASSERT_LT((CupSeen() - aim).magnitude(), kOnTheSpot) << "the cup does not follow";
            int waited = 0;
            while (RingShown() && waited < kReadyTimeoutFrames) {
                PlayerLoop::RunFrames(1);
                ++waited;
            }
            ASSERT_FALSE(RingShown()) << "the cup never got ready";

            std::vector<const Transform*> refused;
            const auto listening = area->OnBallRejected.Add(
                [&refused](AreaInfo*, Transform* ball) { refused.push_back(ball); });
            const std::size_t before = GameManager::Instance->_BallHelperList.size();
            PlayerLoop::RunFrames(kFramesPerSecond);
            InputInjector::Release();
            // Time for the last balls to land and settle.
            PlayerLoop::RunFrames(kFramesPerSecond);
            area->OnBallRejected.Remove(listening);
            const std::vector<Ref<BallHelper>>& fired = GameManager::Instance->_BallHelperList;
            int poured = 0;
            int counted = 0;
            for (std::size_t i = before; i < fired.size(); ++i) {
                if (!fired[i]) continue;
                ++poured;
                const Transform* ball = fired[i]->transform();
                if (Listed(area->_BallsInArea, ball) ||
                    std::find(refused.begin(), refused.end(), ball) != refused.end()) {
                    ++counted;
                }
            }
            ASSERT_GE(poured, 8) << "a second of pouring is five shots of two balls";
            // Four in five: a ball or two may roll over a low wall.
            EXPECT_GE(counted * 5, poured * 4)
                << counted << " of " << poured << " balls in a region of " << area->_BallCapacity;
        }
    }
}

}  // namespace

namespace {

// A finger moved across the mould carries the cup most of the way with it on
// the screen, up and down as well as sideways: the camera looks down steeply
// enough that the drag's depth rule stays close to the eye's.
TEST_F(PourAimTest, TheCupFollowsTheFingerOnTheScreen) {
    struct Case {
        int level;
        Vector2 move;
    };
    const Case cases[] = {
        {1, {0.0f, 90.0f}}, {1, {90.0f, 0.0f}}, {20, {0.0f, -90.0f}}, {20, {-90.0f, 0.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "level " << c.level << ", finger by " << c.move.x << ", " << c.move.y);
        StopProgram();
        StartLevel(c.level, 1);
        ASSERT_NE(GameManager::Instance, nullptr);
        TapOn("ColorPicker");
        const Vector2 before = CupSeen();
        Vector2 finger = before;
        InputInjector::Press(finger);
        PlayerLoop::RunFrames(2);
        finger = finger + c.move;
        InputInjector::MoveTo(finger, 6);
        PlayerLoop::RunFrames(10);
        const Vector2 moved = CupSeen() - before;
        InputInjector::Release();
        PlayerLoop::RunFrames(2);
        // Along the finger's way, at least three quarters of it.
        const float along = Vector2::Dot(moved, c.move.normalized());
        EXPECT_GE(along, 0.75f * c.move.magnitude()) << "the cup moved " << along << " px";
    }
}

}  // namespace
