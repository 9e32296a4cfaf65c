#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "services/billboard/billboard_ad_sdk.h"

using namespace engine;

namespace {

class BillboardAdSdkTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime::Reset(); }
    // Objects left at exit would outlive the engine's registry.
    void TearDown() override { Runtime::Reset(); }
};

TEST_F(BillboardAdSdkTest, StartCameraAndEnd) {
    EXPECT_TRUE(BillboardAdSdk::Start("billboard-key", true));
    EXPECT_TRUE(BillboardAdSdk::isRunning());
    EXPECT_TRUE(BillboardAdSdk::restrictsUserDataCollection());
    EXPECT_FALSE(BillboardAdSdk::Start("billboard-key", false)) << "a second start is refused";
    EXPECT_TRUE(BillboardAdSdk::restrictsUserDataCollection());

    auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    BillboardAdSdk::SetMainCamera(camera);
    EXPECT_EQ(BillboardAdSdk::mainCamera(), camera);

    BillboardAdSdk::End();
    EXPECT_FALSE(BillboardAdSdk::isRunning());
    EXPECT_EQ(BillboardAdSdk::mainCamera(), nullptr);
    EXPECT_EQ(BillboardAdSdk::calls().size(), 4u);
}

TEST_F(BillboardAdSdkTest, AnEmptyKeyStartsNothing) {
    EXPECT_FALSE(BillboardAdSdk::Start("", false));
    EXPECT_FALSE(BillboardAdSdk::isRunning());
}

TEST_F(BillboardAdSdkTest, ADestroyedCameraReadsNull) {
    BillboardAdSdk::Start("billboard-key", false);
    GameObject* object = GameObject::Create("Main Camera");
    BillboardAdSdk::SetMainCamera(object->AddComponent<Camera>());
    Object::Destroy(object);
    PlayerLoop::RunFrame();
    EXPECT_EQ(BillboardAdSdk::mainCamera(), nullptr);
}

}  // namespace
