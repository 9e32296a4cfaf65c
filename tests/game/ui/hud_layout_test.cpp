#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/scenes/register_scenes.h"
#include "content/scenes/scene_names.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/game/level_flow/level_flow_test_support.h"

using namespace engine;
using namespace game;

namespace level_flow_test {
namespace {

// The top of the heads-up display as the game scene builds it, with a level
// started as a level button on the map starts it, at the portrait size
// headless runs and screenshots use.
class HudLayoutTest : public LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        Object::DestroyImmediate(save_->gameObject());
        save_ = nullptr;
        Screen::SetSize(540, 960);
        RegisterScenes();
        SceneManager::LoadScene(kGameSceneName);
        PlayerLoop::RunFrames(2);
    }

    void StartLevel(int level) {
        GameSaveHelper::Instance->_SavedData._CurrentLevel = level;
        LevelManager::Instance->SetLevelAndStartGame(level, false, false);
        GameManager::Instance->ShowUI(0.0f);
        PlayerLoop::RunFrames(3);
        Canvas::ForceUpdateCanvases();
    }

    static const RectTransform& RectOf(const std::string& name) {
        const GameObject* object = GameObject::Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->transformAs<RectTransform>();
    }

    static bool Overlap(const Rect& a, const Rect& b) {
        return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() &&
               b.yMin() < a.yMax();
    }
};

TEST_F(HudLayoutTest, TopBarLabelsFitTheirRectsAndKeepClearOfEachOtherAndTheSideButtons) {
    StartLevel(1);
    const std::vector<std::string> labels = {"LevelNumberText", "ProcessProgressTxt", "CurrentTask",
                                             "NextTask"};
    const std::vector<std::string> sideButtons = {"SettingsBtn", "RetryBtn",        "RestartBtn",
                                                  "SkipBtn",     "CustomDesignBtn", "ResetBtn"};
    for (const std::string& label : labels) {
        SCOPED_TRACE(label);
        const RectTransform& rect = RectOf(label);
        const Text* text = rect.gameObject()->GetComponent<Text>();
        ASSERT_NE(text, nullptr);
        // On one line, within its own rectangle: nothing of it is cut.
        EXPECT_LE(text->preferredWidth(), rect.rect().width) << text->text;
        std::vector<std::string> others = sideButtons;
        for (const std::string& other : labels) {
            if (other != label) others.push_back(other);
        }
        for (const std::string& other : others) {
            SCOPED_TRACE(other);
            EXPECT_FALSE(Overlap(rect.worldRect(), RectOf(other).worldRect()));
        }
    }
}

// The target picture is the level's finished product, standing in the world
// where the main camera shows it behind the target circle: every vertex of
// it, on every built-in level, must land inside the circle.
TEST_F(HudLayoutTest, TheTargetPictureStaysWithinItsCircle) {
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        StartLevel(level);
        const RectTransform& circle = RectOf("TargetImg");
        ASSERT_TRUE(circle.gameObject()->activeInHierarchy());
        const Rect area = circle.worldRect();
        const Vector2 centre = area.center();
        const float radius = 0.5f * std::min(area.width, area.height);
        const GameObject* product =
            GameManager::Instance->_CurrentLevelInfo->_CompleteProduct.get();
        ASSERT_NE(product, nullptr);
        ASSERT_TRUE(product->activeInHierarchy());
        const Camera* camera = Camera::main();
        float farthest = 0.0f;
        for (const MeshFilter* part : product->GetComponentsInChildren<MeshFilter>()) {
            for (const Vector3& vertex : part->mesh->vertices) {
                const Vector3 screen =
                    camera->WorldToScreenPoint(part->transform()->TransformPoint(vertex));
                farthest = std::max(farthest, (Vector2(screen.x, screen.y) - centre).magnitude());
            }
        }
        EXPECT_LE(farthest, radius);
    }
}

}  // namespace
}  // namespace level_flow_test
