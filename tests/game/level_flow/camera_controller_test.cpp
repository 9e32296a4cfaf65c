#include <gtest/gtest.h>

#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "game/level_flow/camera_controller.h"
#include "game/level_flow/event_manager.h"

using namespace engine;
using namespace game;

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

// The portrait screen sees 0.5625 of the view's height across: an
// orthographic size of 8 is 4.5 either side of the camera.
TEST_F(CameraControllerTest, TheGalleryViewFollowsTheColumnOnlyWhileTheWallFillsTheView) {
    struct Case {
        const char* name;
        float wallHalfWidth;
        float column;
        float expected;
    };
    const float endless = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"a wall without end", endless, 11.0f, 11.0f},
        {"a column well inside a wide wall", 10.0f, 17.0f, 17.0f},
        {"a column near the wide wall's left end", 10.0f, 12.0f, 14.5f},
        {"a column near its right end", 10.0f, 30.0f, 25.5f},
        {"a wall as wide as the view", 4.5f, 17.0f, 20.0f},
        {"a wall narrower than the view", 4.0f, 23.0f, 20.0f},
    };
    Screen::SetSize(540, 960);
    camera_->_FinalPos = Vector3(20.0f, 0.0f, -10.0f);
    camera_->_FinalOrthographicSize = 8.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera_->_FinalWallHalfWidth = c.wallHalfWidth;
        EXPECT_NEAR(camera_->GalleryViewX(c.column), c.expected, 1e-4f);
    }
}

// The switch to the flat view does not jump: what lies at the focus keeps
// its size on screen, and the view then grows to the gallery's during the
// last move.
TEST_F(CameraControllerTest, TheOrthographicViewStartsAtTheFocusSizeAndGrowsToTheGallery) {
    Screen::SetSize(540, 960);
    Camera* lens = camera_->_Cam.get();
    const Transform* eye = camera_->transform();
    const Vector3 focus = eye->position() + eye->forward() * 6.0f + Vector3(0.3f, 0.0f, 0.0f);
    const auto onScreen = [&] {
        return (lens->WorldToScreenPoint(focus + eye->right()) -
                lens->WorldToScreenPoint(focus - eye->right()))
            .magnitude();
    };
    const float before = onScreen();
    camera_->MatchOrthographicSize(focus);
    camera_->ChangeProjection(true);
    EXPECT_NEAR(onScreen(), before, 0.5f);

    camera_->_FinalPos = Vector3(20.0f, 0.0f, -10.0f);
    camera_->_FinalOrthographicSize = 12.0f;
    camera_->FinalAnim();
    RunSeconds(camera_->_FinalAnimTime);
    EXPECT_FLOAT_EQ(lens->orthographicSize, 12.0f);
    EXPECT_EQ(camera_->transform()->position(), camera_->_FinalPos);
}

}  // namespace
