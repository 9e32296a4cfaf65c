#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/scenes/register_scenes.h"
#include "content/scenes/scene_names.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "tests/game/level_flow/level_flow_test_support.h"

using namespace engine;
using namespace game;

namespace level_flow_test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The game scene as it is built, for the small motions its screens carry:
// the result card's items popping in and the stage buttons' pulse.
class ScreenMotionTest : public LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        Object::DestroyImmediate(save_->gameObject());
        save_ = nullptr;
        Time::SetDeterministic(true, kFrame);
        Screen::SetSize(540, 960);
        warnings_ = LogCapture::Install(LogType::Warning);
        RegisterScenes();
        SceneManager::LoadScene(kGameSceneName);
        PlayerLoop::RunFrames(2);
    }

    // Hidden ones too: the screens wait hidden until their moment.
    static GameObject& Named(const std::string& name) {
        GameObject* canvas = GameObject::Find("Canvas");
        EXPECT_NE(canvas, nullptr);
        for (Transform* part : canvas->GetComponentsInChildren<Transform>(true)) {
            if (part->gameObject()->name == name) return *part->gameObject();
        }
        ADD_FAILURE() << "no " << name;
        return *canvas;
    }
    static void Seconds(float seconds) {
        PlayerLoop::RunFrames(static_cast<int>(seconds / kFrame + 0.5f));
    }

    std::shared_ptr<LogCapture> warnings_;
};

TEST_F(ScreenMotionTest, TheResultCardsItemsPopInAfterTheCardEachTimeItShows) {
    GameObject& panel = Named("ResultPanel");
    Transform* continueBtn = Named("ContinueBtn").transform();
    Transform* score = Named("Score").transform();
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(::testing::Message() << "showing " << showing);
        panel.SetActive(true);
        EXPECT_EQ(continueBtn->localScale().x, 0.0f);
        EXPECT_EQ(score->localScale().x, 0.0f);
        Seconds(0.4f);
        EXPECT_GT(score->localScale().x, 0.5f) << "the score is not in as its count-up runs";
        EXPECT_EQ(continueBtn->localScale().x, 0.0f) << "Continue came before the stars";
        float largest = 0.0f;
        // Continue pops at 1.1 s and has settled by 1.45 s.
        for (int frame = 0; frame < 72; ++frame) {
            Seconds(kFrame);
            largest = std::max(largest, continueBtn->localScale().x);
        }
        EXPECT_GT(largest, 1.05f) << "no pop past full size";
        EXPECT_EQ(continueBtn->localScale(), Vector3::one());
        EXPECT_EQ(Named("ContinueBtnShadow").transform()->localScale(), Vector3::one());
        EXPECT_EQ(score->localScale(), Vector3::one());
        panel.SetActive(false);
        PlayerLoop::RunFrames(1);
    }
    EXPECT_TRUE(warnings_->empty()) << warnings_->text();
}

TEST_F(ScreenMotionTest, TheStageButtonsBreatheOnceShown) {
    for (const char* name : {"DeformBtn", "CleanBtn", "FinishBtn"}) {
        SCOPED_TRACE(name);
        GameObject& button = Named(name);
        for (Transform* up = button.transform(); up != nullptr; up = up->parent()) {
            up->gameObject()->SetActive(true);
        }
        float smallest = 2.0f;
        float largest = 0.0f;
        for (int frame = 0; frame < 120; ++frame) {
            PlayerLoop::RunFrames(1);
            smallest = std::min(smallest, button.transform()->localScale().x);
            largest = std::max(largest, button.transform()->localScale().x);
        }
        EXPECT_NEAR(smallest, 1.0f, 0.01f);
        EXPECT_NEAR(largest, 1.08f, 0.01f);
    }
    EXPECT_TRUE(warnings_->empty()) << warnings_->text();
}

}  // namespace
}  // namespace level_flow_test
