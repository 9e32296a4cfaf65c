/*
 * Renders a chart of ball colours on the mould of each theme and measures in the screenshot
 * whether the balls can be told from the floor. SetUp writes one chart level per theme, numbered
 * from 1 in theme order, so a theme's index plus one selects its level. For each theme the test
 * starts the program anew, places the balls, saves a picture and compares mean colours in rings
 * around each ball's projected centre. Stop must run before the next theme, because the runtime,
 * the application and the window are shared state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/prefabs/ball_template.h"
#include "content/prefabs/level_themes.h"
#include "content/scenes/level_flow_driver.h"
#include "engine/app/application.h"
#include "engine/app/window_runner.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/math/bounds.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/window.h"
#include "game/balls/area_info.h"
#include "game/balls/helper_script.h"
#include "game/level_flow/game_manager.h"
#include "tests/support/colour_chart_level.h"
#include "tests/support/gl_context_required.h"
#include "tests/support/png_picture.h"
#include "tests/support/test_folder.h"

using namespace engine;
using namespace game;

namespace {

namespace fs = std::filesystem;

// Distance of two colours in 8-bit red, green and blue.
float Distance(Rgb a, Rgb b) {
    const float r = static_cast<float>(a.r - b.r), g = static_cast<float>(a.g - b.g),
                bl = static_cast<float>(a.b - b.b);
    // Straight-line distance: channel differences of 30, 40 and 0 give 50, which falls short of
    // the 60 the test demands.
    return std::sqrt(r * r + g * g + bl * bl);
}

// The mean colour of the pixels between two distances from a point.
Rgb MeanInRing(const Picture& picture, Vector2 centre, float inner, float outer) {
    long r = 0, g = 0, b = 0, count = 0;
    for (int y = static_cast<int>(centre.y - outer); y <= static_cast<int>(centre.y + outer); ++y) {
        for (int x = static_cast<int>(centre.x - outer); x <= static_cast<int>(centre.x + outer);
             ++x) {
            // The half-pixel offset measures from the middle of the pixel, so the ring is not
            // shifted towards one corner.
            const float d =
                (Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - centre)
                    .magnitude();
            if (d < inner || d > outer) continue;
            const Rgb p = picture.at(x, y);
            r += p.r;
            g += p.g;
            b += p.b;
            ++count;
        }
    }
    // A ring that holds no pixel centre gives black instead of a division by zero.
    if (count == 0) return {0, 0, 0};
    return {static_cast<int>(r / count), static_cast<int>(g / count), static_cast<int>(b / count)};
}

// Every ball colour lying on the mould of every theme, drawn offscreen in
// the game scene: each theme's mould carries a chart of all the colours,
// one region each, and one ball of the region's colour (the very material
// the level's balls take) lies in the middle of each region. A ball must
// stand out from the floor around it, by its face or by its rim.
class BallContrastTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = FreshTestFolder("ball-contrast");
        const fs::path levels = folder_ / "assets" / "levels";
        ColourChartLevel::WriteAssets(folder_ / "assets", 1, 99);
        // Only the generated level files go; the folder itself stays, since the ofstream below
        // does not create directories.
        for (const fs::path& file : fs::directory_iterator(levels)) fs::remove(file);
        const std::vector<LevelThemes::Entry>& themes = LevelThemes::Entries();
        for (std::size_t i = 0; i < themes.size(); ++i) {
            std::string text =
                ColourChartLevel::Text(ColourChartLevel::kMostColours, static_cast<int>(i) + 1);
            // Seven characters are the five letters of the name plus both quotes. The chart text
            // must contain it: replace throws when find returns npos.
            text.replace(text.find("\"lilac\""), 7, "\"" + themes[i].name + "\"");
            // The temporary stream closes at the end of the statement, so each file is complete
            // before a level is loaded from it.
            std::ofstream(levels / (std::to_string(i + 1) + "_chart.json")) << text;
        }
    }

    void TearDown() override {
        // The test enlarges the screen, a static setting that would otherwise carry over into
        // later tests.
        Screen::SetSize(540, 960);
        fs::remove_all(folder_);
    }

    // The level of that theme on the screen, a ball in each region.
    struct Shown {
        // Parallel to colours: entry i of both describes the same ball, here by the world position
        // of its centre.
        std::vector<Vector3> balls;
        std::vector<std::string> colours;
        float radius = 0.0f;
    };

    bool StartWithBalls(int level, Shown& shown) {
        Runtime::Reset();
        ApplicationOptions application;
        application.dataDir = (folder_ / "data").string();
        application.assetsDir = (folder_ / "assets").string();
        if (!Application::Initialize(application)) return false;
        window_ = WindowRunner::OpenOffscreen(Screen::width(), Screen::height());
        if (!window_) return false;
        Time::SetDeterministic(true);
        LevelFlowDriver::Begin(0, level);
        PlayerLoop::RunFrames(30);
        const GameManager* controller = GameManager::Instance.get();
        if (controller == nullptr) return false;
        const auto sphere = Mesh::Sphere(BallTemplate::kRadius, 12, 8);
        for (const Ref<AreaInfo>& area : controller->_Areas) {
            const Bounds box = area->GetComponentInChildren<Collider>()->bounds();
            // One radius above the bottom of the region's collider box, so the ball touches the
            // floor instead of sinking into it.
            const Vector3 at(box.center.x, box.min().y + BallTemplate::kRadius, box.center.z);
            for (const std::shared_ptr<Material>& material : controller->_ColorMats) {
                // The first matching material wins and the break keeps it to one ball per region.
                // A region without a match adds none, which the count check in the test catches.
                if (!HelperScript::ColorMatchs(material->color, area->_AreaColorCode)) continue;
                GameObject* ball = GameObject::Create("ContrastBall");
                ball->transform()->SetPosition(at);
                // Only a mesh and a renderer are added, no body or collider, so the ball stays
                // exactly where it is measured.
                ball->AddComponent<MeshFilter>()->mesh = sphere;
                ball->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
                shown.balls.push_back(at);
                shown.colours.push_back(HelperScript::ColorCode(material->color));
                break;
            }
        }
        shown.radius = BallTemplate::kRadius;
        return true;
    }

    void Stop() {
        WindowRunner::Close();
        // A null window_ is how the test recognises that no window was opened, so the old one must
        // not linger into the next theme.
        window_.reset();
        Application::Shutdown();
        Runtime::Reset();
    }

    fs::path folder_;
    std::unique_ptr<Window> window_;
};

TEST_F(BallContrastTest, EveryBallColourStandsOutOnTheMouldOfEveryTheme) {
    // Set before the start, because the offscreen window takes its size from Screen.
    Screen::SetSize(1080, 1920);
    const std::vector<LevelThemes::Entry>& themes = LevelThemes::Entries();
    for (std::size_t theme = 0; theme < themes.size(); ++theme) {
        SCOPED_TRACE(themes[theme].name);
        Shown shown;
        if (!StartWithBalls(static_cast<int>(theme) + 1, shown)) {
            // With a window present the failure came later, from the level itself, and counts as a
            // real one.
            if (!window_) END_TEST_WITHOUT_GL_CONTEXT("no offscreen window");
            FAIL() << "the chart level did not start";
        }
        ASSERT_EQ(shown.balls.size(), static_cast<std::size_t>(ColourChartLevel::kMostColours));
        // The balls were created after the last frame had run, so one more frame passes before the
        // picture is taken.
        PlayerLoop::RunFrame();
        // Pictures saved to this folder outlast the test; those in folder_ are deleted by
        // TearDown.
        const char* keep = std::getenv("MARBLECAST_SHOTS");
        const fs::path file = (keep != nullptr ? fs::path(keep) : folder_) /
                              ("ball-contrast-" + themes[theme].name + ".png");
        ASSERT_TRUE(RenderPipeline::SaveScreenshot(file.string()));
        const Picture picture(file.string());
        ASSERT_TRUE(picture.loaded());
        const Camera* camera = Camera::main();
        const Vector3 right = camera->transform()->right();
        for (std::size_t i = 0; i < shown.balls.size(); ++i) {
            SCOPED_TRACE(shown.colours[i]);
            const Vector3 centre = camera->WorldToScreenPoint(shown.balls[i]);
            // A step along the camera's right axis moves the point sideways on the screen, so the
            // difference in x is the ball's radius in pixels.
            const Vector3 edge = camera->WorldToScreenPoint(shown.balls[i] + right * shown.radius);
            const float radius = std::abs(edge.x - centre.x);
            ASSERT_GT(radius, 8.0f) << "the ball is too small on the screen to measure";
            // Screen points count y from the bottom and picture rows from the top: y 1900 in a
            // picture 1920 high is row 20.
            const Vector2 at(centre.x, static_cast<float>(picture.height()) - centre.y);
            const Rgb face = MeanInRing(picture, at, 0.0f, radius * 0.5f);
            const Rgb rim = MeanInRing(picture, at, radius * 0.72f, radius * 0.9f);
            // The gaps between the rings keep blended edge pixels out of the means. At a radius of
            // 10 pixels the face reaches to 5, the rim runs from 7.2 to 9 and the floor from 15 to
            // 22.
            const Rgb floor = MeanInRing(picture, at, radius * 1.5f, radius * 2.2f);
            // Far enough apart to see at a glance; the face or the rim will do.
            const float apart = std::max(Distance(face, floor), Distance(rim, floor));
            // The larger distance decides: a face only 20 from the floor still passes when its rim
            // is 90 away.
            EXPECT_GT(apart, 60.0f) << "face " << face.r << " " << face.g << " " << face.b
                                    << ", rim " << rim.r << " " << rim.g << " " << rim.b
                                    << ", floor " << floor.r << " " << floor.g << " " << floor.b;
        }
        Stop();
    }
}

}  // namespace
