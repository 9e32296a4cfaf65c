#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/scenes/screens/fill_item_icons.h"
#include "engine/app/player_prefs.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/level_flow/game_manager.h"
#include "game/persistence/data_strings.h"
#include "game/tools/target_controller.h"
#include "tests/e2e/level_screen_fixture.h"

using namespace engine;
using namespace game;

namespace {

// The shop as a player meets it on the level screen: the Shapes button,
// one tile per fill item, a tap on a tile and the game started again.
class ShopScreenTest : public LevelScreenTest {
protected:
    // The tile names the shop must show, in the level controller's order.
    static std::vector<std::string> TilesExpected() {
        std::vector<std::string> names;
        for (const Ref<GameObject>& item : GameManager::Instance->_FillPrefabsUnlocked) {
            names.push_back("Item_" + FillItemIcons::DisplayName(item->name));
        }
        return names;
    }

    static std::vector<Transform*> Tiles() {
        return GameObject::Find("FillItems")->transform()->children();
    }

    // The tiles showing the mark of the shape in use.
    static std::vector<std::string> Marked() {
        std::vector<std::string> marked;
        for (Transform* tile : Tiles()) {
            if (tile->Find("Selected")->gameObject()->activeSelf()) {
                marked.push_back(tile->gameObject()->name);
            }
        }
        return marked;
    }

    static void OpenTheShop() {
        TapOn("ShapesBtn");
        PlayerLoop::RunFrames(30);
        ASSERT_NE(Shown("ShopPanel"), nullptr);
        EXPECT_FLOAT_EQ(Shown("ItemPanel")->anchoredPosition().x, 0.0f);
    }
};

TEST_F(ShopScreenTest, EveryFillItemHasATileAndATapPoursItFromThenOn) {
    StartProgram();
    EXPECT_EQ(Shown("ShopPanel"), nullptr);
    OpenTheShop();
    const std::vector<std::string> expected = TilesExpected();
    ASSERT_GE(expected.size(), 3u);
    std::vector<std::string> shown;
    std::set<const Sprite*> pictures;
    for (Transform* tile : Tiles()) {
        shown.push_back(tile->gameObject()->name);
        const Image* icon = tile->Find("Icon")->gameObject()->GetComponent<Image>();
        ASSERT_TRUE(icon->sprite) << tile->gameObject()->name;
        pictures.insert(icon->sprite.get());
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(pictures.size(), expected.size()) << "each shape has a picture of its own";
    EXPECT_EQ(Marked(), std::vector<std::string>{expected[0]});

    // The veil takes a tap meant for Free Play behind it.
    const Ref<GameManager> level(GameManager::Instance.get());
    TapOn("CustomDesignBtn");
    PlayerLoop::RunFrames(10);
    EXPECT_NE(Shown("ShopPanel"), nullptr);
    EXPECT_TRUE(level);

    TapOn(expected[1]);
    PlayerLoop::RunFrames(30);
    EXPECT_EQ(Shown("ShopPanel"), nullptr) << "a chosen shape closes the shop";
    EXPECT_EQ(GameManager::Instance->_FillPrefab->gameObject(),
              GameManager::Instance->_FillPrefabsUnlocked[1].get());
    EXPECT_EQ(PlayerPrefs::GetInt(DataStrings::_SelectedFillPrefab), 1);

    OpenTheShop();
    EXPECT_EQ(Marked(), std::vector<std::string>{expected[1]});
    TapOn("ShopCloseBtn");
    PlayerLoop::RunFrames(30);
    EXPECT_EQ(Shown("ShopPanel"), nullptr);

    // The next start of the game pours the same shape and marks its tile.
    StopProgram();
    StartProgram();
    EXPECT_EQ(GameManager::Instance->_FillPrefab->gameObject(),
              GameManager::Instance->_FillPrefabsUnlocked[1].get());
    OpenTheShop();
    EXPECT_EQ(Marked(), std::vector<std::string>{expected[1]});
}

// The keyboard's pour is a finger on the cup, and the open shop covers the
// cup: Space pours nothing under it, and the cup pours again once it is shut.
TEST_F(ShopScreenTest, SpaceDoesNotPourUnderTheOpenShop) {
    StartProgram();
    InputInjector::PressKey(KeyCode::Alpha2);
    PlayerLoop::RunFrames(3);
    ASSERT_TRUE(GameManager::Instance->_TargetController->_Move) << "the cup is out";
    OpenTheShop();
    Input::QueueKey(KeyCode::Space, true);
    PlayerLoop::RunFrames(180);
    EXPECT_TRUE(GameManager::Instance->_BallHelperList.empty()) << "balls poured under the shop";
    Input::QueueKey(KeyCode::Space, false);
    PlayerLoop::RunFrames(3);
    TapOn("ShopCloseBtn");
    PlayerLoop::RunFrames(30);
    Input::QueueKey(KeyCode::Space, true);
    PlayerLoop::RunFrames(180);
    EXPECT_FALSE(GameManager::Instance->_BallHelperList.empty());
    Input::QueueKey(KeyCode::Space, false);
    PlayerLoop::RunFrame();
}

}  // namespace
