#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "game/level_flow/camera_controller.h"
#include "game/level_flow/event_manager.h"

using namespace engine;

namespace {

class CameraControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        GameObject* object = GameObject::Create("Main Camera");
        object->SetActive(false);
        object->tag = "MainCamera";
        object->transform()->SetPosition(kStart);
        object->transform()->SetEulerAngles(Vector3(50.0f, 0.0f, 0.0f));
        object->AddComponent<Camera>();
        camera_ = object->AddComponent<CameraController>();
        camera_->_StartAnimPos = Vector3(0.0f, 8.0f, -7.0f);
        camera_->_StartAnimRot = Vector3(60.0f, 0.0f, 0.0f);
        camera_->_PosForLevelComplete = Vector3(0.0f, 4.0f, -2.0f);
        object->SetActive(true);
        events_ = GameObject::Create("EventManager")->AddComponent<EventManager>();
    }

    void TearDown() override { Runtime::Reset(); }

    // Frames of 1/60 s for `seconds`, and one more for the tweens to settle.
    static void RunSeconds(float seconds) {
        PlayerLoop::RunFrames(static_cast<int>(seconds * 60.0f) + 2);
    }

    static constexpr Vector3 kStart{0.0f, 6.0f, -5.0f};
    CameraController* camera_ = nullptr;
    EventManager* events_ = nullptr;
};

TEST_F(CameraControllerTest, RemembersItsStartPoseAndCamera) {
    EXPECT_EQ(CameraController::Instance.get(), camera_);
    EXPECT_EQ(camera_->_OGPos, kStart);
    EXPECT_NEAR(camera_->_OGRot.x, 50.0f, 1e-3f);
    EXPECT_EQ(camera_->_Cam.get(), camera_->GetComponent<Camera>());
}

TEST_F(CameraControllerTest, StartAnimationReachesItsPoseLinearly) {
    camera_->AnimateForStart();
    RunSeconds(camera_->_StartAnimTime * 0.5f);
    const float halfway = camera_->transform()->position().y;
    EXPECT_NEAR(halfway, 7.0f, 0.15f);
    RunSeconds(camera_->_StartAnimTime);
    EXPECT_EQ(camera_->transform()->position(), camera_->_StartAnimPos);
    EXPECT_NEAR(camera_->transform()->eulerAngles().x, 60.0f, 1e-2f);
}

TEST_F(CameraControllerTest, SecondStepMovesTheCameraWhileItIsEnabled) {
    events_->MoveToSecondStep();
    RunSeconds(1.0f);
    EXPECT_EQ(camera_->transform()->position(), camera_->_PosForLevelComplete);

    camera_->transform()->SetPosition(kStart);
    camera_->SetEnabled(false);
    events_->MoveToSecondStep();
    RunSeconds(1.0f);
    EXPECT_EQ(camera_->transform()->position(), kStart);
}

TEST_F(CameraControllerTest, LevelResetReturnsAtOnceAndStopsAMoveUnderWay) {
    camera_->AnimateForStart();
    RunSeconds(0.3f);
    camera_->OnLevelReset();
    EXPECT_EQ(camera_->transform()->position(), kStart);
    RunSeconds(1.0f);
    EXPECT_EQ(camera_->transform()->position(), kStart);
    EXPECT_NEAR(camera_->transform()->eulerAngles().x, 50.0f, 1e-2f);
}

TEST_F(CameraControllerTest, ChangeProjectionSwitchesTheCamera) {
    camera_->ChangeProjection(true);
    EXPECT_TRUE(camera_->_Cam->orthographic);
    camera_->ChangeProjection(false);
    EXPECT_FALSE(camera_->_Cam->orthographic);
}

}  // namespace
