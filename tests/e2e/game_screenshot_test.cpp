#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/level_flow_driver.h"
#include "content/scenes/screens/level_finish_builder.h"
#include "engine/app/application.h"
#include "engine/app/player_prefs.h"
#include "engine/app/window_runner.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/level_flow/camera_controller.h"
#include "game/level_flow/game_manager.h"
#include "game/level_flow/level_manager.h"
#include "game/persistence/game_save_helper.h"
#include "game/ui/colour_marks.h"
#include "tests/support/test_folder.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

class Picture {
public:
    explicit Picture(const std::string& path) {
        pixels_.reset(stbi_load(path.c_str(), &width_, &height_, nullptr, 3));
    }
    bool loaded() const { return pixels_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    Rgb at(int x, int y) const {
        const unsigned char* p = pixels_.get() + (static_cast<std::size_t>(y) * width_ + x) * 3;
        return {p[0], p[1], p[2]};
    }
    template <class Test>
    int Count(int x0, int y0, int x1, int y1, Test&& test) const {
        int found = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) found += test(at(x, y)) ? 1 : 0;
        }
        return found;
    }

private:
    struct Free {
        void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
    };
    std::unique_ptr<unsigned char, Free> pixels_;
    int width_ = 0;
    int height_ = 0;
};

// A ball colour: strong, one channel well down; the pastel mould and the
// cream background are not.
bool Saturated(Rgb c) {
    const int high = std::max({c.r, c.g, c.b});
    const int low = std::min({c.r, c.g, c.b});
    return high - low > 90;
}
// The warm white of the gallery board.
bool BoardWhite(Rgb c) { return c.r > 215 && c.g > 205 && c.b > 190 && c.r - c.b < 45; }

// The game scene drawn offscreen as the program's --screenshot draws it.
// With MARBLECAST_SHOTS set, the pictures are kept in that folder.
class GameScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = FreshTestFolder("game-shot");
        Runtime::Reset();
        ApplicationOptions application;
        application.dataDir = folder_.string();
        ASSERT_TRUE(Application::Initialize(application));
        window_ = WindowRunner::OpenOffscreen(Screen::width(), Screen::height());
        if (!window_) GTEST_SKIP() << "no OpenGL context on this machine";
        Time::SetDeterministic(true);
    }

    void TearDown() override {
        WindowRunner::Close();
        window_.reset();
        Application::Shutdown();
        Runtime::Reset();
        fs::remove_all(folder_);
    }

    // Draws the next frame and reads it back.
    Picture Shoot(const std::string& name) {
        PlayerLoop::RunFrame();
        const char* keep = std::getenv("MARBLECAST_SHOTS");
        const fs::path file = (keep != nullptr ? fs::path(keep) : folder_) / (name + ".png");
        EXPECT_TRUE(RenderPipeline::SaveScreenshot(file.string()));
        return Picture(file.string());
    }

    fs::path folder_;
    std::unique_ptr<Window> window_;
};

// The gallery wall at the end of a level, as the orthographic camera sees
// it: the board behind, every finished level's product on it in rows of
// three, and the slot of the level being played still empty.
TEST_F(GameScreenshotTest, TheGalleryWallShowsTheFinishedProductsOnItsBoard) {
    LevelFlowDriver::Begin(0, 40);
    PlayerLoop::RunFrames(30);
    GameSaveHelper::Instance->_SavedData._LevelsCompleted = 39;
    LevelManager::Instance->SetLevelAndStartGame(40, false, false);
    PlayerLoop::RunFrames(3);
    CameraController* camera = CameraController::Instance.get();
    ASSERT_NE(camera, nullptr);
    camera->ChangeProjection(true);
    camera->transform()->SetPosition(camera->_FinalPos);
    camera->transform()->SetEulerAngles(camera->_FinalRot);
    GameObject::Find("Canvas")->SetActive(false);
    const Picture picture = Shoot("gallery");
    ASSERT_TRUE(picture.loaded());

    const Camera* view = Camera::main();
    const Transform* gallery = GameManager::Instance->_ArtWorkSectionParent.get();
    ASSERT_EQ(gallery->childCount(), LevelManager::Instance->_MaxLevel);
    for (int i = 0; i < gallery->childCount(); ++i) {
        SCOPED_TRACE("slot " + std::to_string(i + 1));
        const Vector3 centre = view->WorldToScreenPoint(gallery->GetChild(i)->position());
        const int x = static_cast<int>(centre.x);
        const int y = picture.height() - static_cast<int>(centre.y);
        ASSERT_TRUE(x > 20 && x < picture.width() - 20 && y > 20 && y < picture.height() - 20);
        // A box over most of the piece: a picture may be pale at its centre.
        const int coloured = picture.Count(x - 40, y - 40, x + 40, y + 40, Saturated);
        // Level 40 plays slot 20: its place waits for the product.
        if (i + 1 == 20) {
            EXPECT_EQ(coloured, 0);
            EXPECT_GT(picture.Count(x - 40, y - 40, x + 40, y + 40, BoardWhite), 80 * 80 * 9 / 10);
        } else {
            EXPECT_GT(coloured, 400);
        }
    }
}

// With the colour marks on, the wheel's slots carry their marks: dark
// strokes inside the light slots, white ones inside the dark.
TEST_F(GameScreenshotTest, ColourMarksShowOnTheLevelScreen) {
    PlayerPrefs::SetInt(ColourMarks::kPreferenceKey, 1);
    LevelFlowDriver::Begin(0, 10);
    PlayerLoop::RunFrames(60);
    const Picture picture = Shoot("level10-marks");
    ASSERT_TRUE(picture.loaded());
    int marks = 0;
    for (const Transform* t : GameObject::Find("Canvas")->GetComponentsInChildren<Transform>()) {
        if (t->gameObject()->name == "ColourMark") ++marks;
    }
    EXPECT_GE(marks, 3);
}

// The settings card with its four switch rows and the links under them:
// every control inside the card and apart from its neighbours.
TEST_F(GameScreenshotTest, TheSettingsCardHoldsItsRowsApart) {
    LevelFlowDriver::Begin(0, 1);
    PlayerLoop::RunFrames(30);
    GameObject::Find("SettingsBtn")->GetComponent<Button>()->onClick.Invoke();
    const Picture picture = Shoot("settings");
    ASSERT_TRUE(picture.loaded());
    Canvas::ForceUpdateCanvases();
    const Transform* card = GameObject::Find("SettingsPanel")->transform()->Find("Card");
    ASSERT_NE(card, nullptr);
    const Rect cardRect = card->gameObject()->transformAs<RectTransform>()->worldRect();
    std::vector<Rect> controls;
    for (int i = 0; i < card->childCount(); ++i) {
        const auto* rect = card->GetChild(i)->gameObject()->transformAs<RectTransform>();
        const Rect r = rect->worldRect();
        SCOPED_TRACE(card->GetChild(i)->gameObject()->name);
        EXPECT_TRUE(r.x >= cardRect.x && r.y >= cardRect.y &&
                    r.x + r.width <= cardRect.x + cardRect.width &&
                    r.y + r.height <= cardRect.y + cardRect.height);
        for (const Rect& other : controls) {
            EXPECT_FALSE(r.x < other.x + other.width && other.x < r.x + r.width &&
                         r.y < other.y + other.height && other.y < r.y + r.height);
        }
        controls.push_back(r);
    }
    EXPECT_NE(card->Find("ColourMarksSwitch"), nullptr);
}

}  // namespace
