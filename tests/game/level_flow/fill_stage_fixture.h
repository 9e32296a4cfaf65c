#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/authoring/scene_builder.h"
#include "content/prefabs/ball_template.h"
#include "content/prefabs/drop_cup.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/math/quaternion.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/balls/ball_helper.h"
#include "game/feedback/user_appreciation.h"
#include "game/tools/parabola_throw.h"
#include "game/tools/target_controller.h"
#include "game/tools/touch_manager.h"
#include "game/ui/screen_manager.h"
#include "services/pool/spawn_pool.h"
#include "tests/game/level_flow/level_flow_test_support.h"
#include "tests/support/player_actions.h"

using namespace engine;

namespace level_flow_test {

// The fill stage as the game scene has it, without a level: the camera over
// the piece, the finger and the interface, the ball pool with the real fill
// items, the real drop cup and the level controller wired to them. Areas are
// added by the tests that need them.
class FillStageTest : public LevelFlowTest {
protected:
    static constexpr const char* kPool = "BallPool";

    void SetUp() override {
        LevelFlowTest::SetUp();
        Time::SetDeterministic(true);
        Physics::SetGravity(Vector3(0.0f, -9.81f, 0.0f));
        BallTemplate::SetUpLayers();
        GameObject* camera = GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->transform()->SetPosition(Vector3(0.0f, 6.5f, -5.0f));
        camera->transform()->SetEulerAngles(Vector3(52.0f, 0.0f, 0.0f));
        camera->AddComponent<Camera>()->fieldOfView = 50.0f;
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        GameObject* canvasObject = GameObject::Create<RectTransform>("Canvas");
        canvasObject->AddComponent<Canvas>();
        canvas_ = canvasObject->transform();
        GameObject::Create("TouchManager")->AddComponent<game::TouchManager>();
        screen_ = GameObject::Create("ScreenManager")->AddComponent<game::ScreenManager>();
        screen_->_XConstraint = game::MinMaxFloat(-1.0f, 1.0f);
        screen_->_ZConstraint = game::MinMaxFloat(-1.0f, 1.0f);
        GameObject* poolObject = GameObject::Create("Pool");
        pool_ = poolObject->AddComponent<SpawnPool>();
        pool_->poolName = kPool;
        items_ = BallTemplate::BuildFillItems(GameObject::Create("FillItems")->transform());
        balls_ = GameObject::Create("BallsParent");

        GameObject* cupObject = GameObject::Create("DropCup");
        cupObject->SetActive(false);
        const DropCup::Parts cup = DropCup::Build(cupObject);
        DropCup::AddFillItems(*cup.controller, items_);
        cup_ = cup.controller;

        controller_ = MakeController();
        controller_->_3DPool = kPool;
        controller_->_FillPrefabsUnlocked = items_;
        controller_->_FillPrefab = items_.front()->transform();
        controller_->_ColorMats = {Material::Create(kRed, ShaderKind::Impostor),
                                   Material::Create(kBlue, ShaderKind::Impostor)};
        controller_->_BallsParent = balls_;
        controller_->_Target = cup_->transform();
        controller_->_TargetController = cup_;
        controller_->_TopThrowPoint = cup.throwPoint;
        controller_->_ThrowScript = cup.throwScript;
        RectTransform* ring = SceneBuilder::Element("FireTimer", canvas_, Vector2(0.5f, 0.5f),
                                                    Vector2::zero(), Vector2(160.0f, 160.0f));
        controller_->_FireTimerImg = SceneBuilder::AddImage(ring, Color::white());
        controller_->_FireTimerImg->raycastTarget = false;
        ring->gameObject()->SetActive(false);
        controller_->_DeformBtn = GameObject::Create("DeformBtn");
        controller_->_DeformBtn->SetActive(false);
        RectTransform* percent = SceneBuilder::Element("CupPercent", canvas_, Vector2(0.0f, 1.0f),
                                                       Vector2::zero(), Vector2(100.0f, 50.0f));
        cup_->_BallPercent = SceneBuilder::AddText(percent, "0%", 40);
        GameObject* sparkle = GameObject::Create("Sparkle");
        sparkle->SetActive(false);
        praise_ = GameObject::Create("Praise")->AddComponent<game::UserAppreciation>();
        praise_->_PouringComplete = game::AppreciationReq{1.0f, sparkle};
        praise_->_PoolName = kPool;
        controller_->Listen();
        PlayerLoop::RunFrame();
    }

    void TearDown() override {
        InputInjector::Clear();
        LevelFlowTest::TearDown();
    }

    // Two areas under a level object the controller plays.
    std::vector<game::AreaInfo*> MakeAreas(int first, int second) {
        std::vector<game::AreaInfo*> areas;
        for (int capacity : {first, second}) {
            auto* area = GameObject::Create("Area")->AddComponent<game::AreaInfo>();
            area->_BallCapacity = capacity;
            controller_->WatchArea(area);
            areas.push_back(area);
        }
        return areas;
    }

    // `count` stand-ins for counted balls, the first `correct` of them right.
    static void Count(game::AreaInfo& area, int count, int correct) {
        for (int i = 0; i < count; ++i) {
            Transform* ball = GameObject::Create("Counted")->transform();
            area._BallsInArea.emplace_back(ball);
            if (i < correct) area._CorrectBallsInArea.emplace_back(ball);
        }
    }

    // The cup mesh's tilt from its normal angle, in degrees.
    float CupTilt() const {
        return Quaternion::Angle(cup_->_MeshRenderer->transform()->localRotation(),
                                 Quaternion::Euler(cup_->_NormalAngle));
    }

    float FullTilt() const {
        return Quaternion::Angle(Quaternion::Euler(cup_->_DroppingAngle),
                                 Quaternion::Euler(cup_->_NormalAngle));
    }

    Vector2 CupOnScreen() const {
        const Vector3 screen = Camera::main()->WorldToScreenPoint(cup_->transform()->position());
        return Vector2(screen.x, screen.y);
    }

    bool RingShown() const { return controller_->_FireTimerImg->gameObject()->activeSelf(); }

    // One shot of a ready cup, the last one long ago.
    void Shoot() {
        controller_->_CanFire = true;
        controller_->timeAtLastShot = Time::time() - 1.0f;
        controller_->OnAreaTapContinue(nullptr);
    }

    int BallsFired() const { return static_cast<int>(controller_->_BallHelperList.size()); }

    // A held finger: pressed on the cup and kept still for `seconds`.
    void HoldOnCup(float seconds) {
        InputInjector::Press(CupOnScreen());
        InputInjector::Wait(static_cast<int>(std::lround(seconds / Time::deterministicStep())));
        PlayerLoop::RunFrames(InputInjector::pendingFrames());
    }

    static inline const Color kRed{0.9f, 0.2f, 0.2f, 1.0f};
    static inline const Color kBlue{0.2f, 0.3f, 0.9f, 1.0f};

    Transform* canvas_ = nullptr;
    game::ScreenManager* screen_ = nullptr;
    SpawnPool* pool_ = nullptr;
    std::vector<Ref<GameObject>> items_;
    GameObject* balls_ = nullptr;
    game::TargetController* cup_ = nullptr;
    game::GameManager* controller_ = nullptr;
    game::UserAppreciation* praise_ = nullptr;
};

}  // namespace level_flow_test
