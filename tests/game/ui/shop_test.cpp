/*
 * Drives a shop list with its sliding panel, and a list of filling images, through their real
 * components one frame at a time. BuildShop wires manager, panel and entries by hand. A test then
 * refreshes the shop, taps an entry or sets a state, and SelectedShown reads back which entry is
 * marked. The refresh and tap tests build a new shop for each case and take it down with
 * RemoveShop, because entries_ points into the current shop. The image tests share no shop state
 * and count time in fixed frame steps.
 */
#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "engine/app/player_prefs.h"
#include "engine/core/player_loop.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/persistence/data_strings.h"
#include "game/ui/fill_prefab_item.h"
#include "game/ui/prefab_list_manager.h"
#include "game/ui/shop_item_state.h"
#include "game/ui/shop_manager.h"
#include "tests/game/level_flow/fill_stage_fixture.h"

using namespace engine;
using namespace game;

namespace level_flow_test {
namespace {

// The fill stage with a shop over it: one entry per template, each with its
// lock and its "Selected" mark, under a panel that slides.
class ShopTest : public FillStageTest {
protected:
    ShopManager* BuildShop(const std::vector<Ref<GameObject>>& templates) {
        GameObject* object = GameObject::Create("ShopManager");
        // The object stays inactive while its fields are filled and is switched on last, so the
        // manager wakes with its entries, panel and close button already in place.
        object->SetActive(false);
        shop_ = object->AddComponent<ShopManager>();
        // The panel starts at kHiddenX, which is also where the first slide of the panel test
        // starts from.
        RectTransform* panel =
            SceneBuilder::Element("ItemPanel", canvas_, Vector2(0.5f, 0.5f),
                                  Vector2(ShopManager::kHiddenX, 0.0f), Vector2(900.0f, 600.0f));
        Transform* entries = SceneBuilder::Stretched("FillItems", panel);
        entries_.clear();
        for (const Ref<GameObject>& prefab : templates) {
            GameObject* entry = GameObject::Create("Entry", entries);
            auto* item = entry->AddComponent<FillPrefabItem>();
            item->_Prefab = prefab;
            item->_LockedObj = GameObject::Create("Locked", entry->transform());
            // _SelectedObj isn't assigned here, yet SelectedShown expects it to be set, so the
            // item has to find this child by its kSelectedChild name. A child under another name
            // would leave the entry without a mark.
            GameObject::Create(FillPrefabItem::kSelectedChild, entry->transform())
                ->SetActive(false);
            // entries_ keeps the order of the templates, so a saved index, a template and an entry
            // with the same number belong together.
            entries_.push_back(item);
        }
        shop_->_FillItemsParent = entries;
        shop_->_ItemPanel = panel;
        closeClicks_ = 0;
        close_ = GameObject::Create("CloseBtn")->AddComponent<Button>();
        // The button holds a lambda that captures the fixture, and its count is set back to 0 on
        // each build, so closeClicks_ covers just the shop built last.
        close_->onClick.AddListener([this] { ++closeClicks_; });
        shop_->_CloseItemListBtn = close_;
        object->SetActive(true);
        return shop_;
    }

    // Five templates of their own, for the refresh: it only hands them on.
    std::vector<Ref<GameObject>> FiveTemplates() {
        std::vector<Ref<GameObject>> templates;
        for (int i = 0; i < 5; ++i) {
            templates.emplace_back(GameObject::Create("Ball_Shape" + std::to_string(i)));
        }
        return templates;
    }

    // The panel hangs under canvas_ and not under the manager's object, so it has to be destroyed
    // separately, and the entries go with it as its descendants. Destroy is deferred, and the
    // frame run here carries it out before the next case builds. Afterwards shop_ and entries_
    // dangle until BuildShop sets them again.
    void RemoveShop() {
        Object::Destroy(shop_->gameObject());
        Object::Destroy(shop_->_ItemPanel->gameObject());
        PlayerLoop::RunFrame();
    }

    // The entry shown as the one in use, -1 for none; every entry must show
    // its state and no lock, as every shape is free.
    int SelectedShown() const {
        // GoogleTest's ASSERT macros need a void function, so this one uses EXPECT and goes on
        // after a failure. That is why the mark is tested for null again before it is read. With
        // two marked entries it records a failure and returns the later index.
        int selected = -1;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const FillPrefabItem& item = *entries_[i];
            EXPECT_FALSE(item._LockedObj->activeSelf()) << "entry " << i;
            EXPECT_TRUE(item._SelectedObj) << "entry " << i;
            const bool marked = item._SelectedObj && item._SelectedObj->activeSelf();
            EXPECT_EQ(marked, item._State == ShopItemState::Selected) << "entry " << i;
            if (!marked) {
                EXPECT_EQ(item._State, ShopItemState::Unlocked) << "entry " << i;
                continue;
            }
            EXPECT_EQ(selected, -1) << "a second entry in use: " << i;
            selected = static_cast<int>(i);
        }
        return selected;
    }

    ShopManager* shop_ = nullptr;
    // Raw pointers that own nothing: the items live as long as their objects under the panel.
    std::vector<FillPrefabItem*> entries_;
    Button* close_ = nullptr;
    int closeClicks_ = 0;
};

TEST_F(ShopTest, TheRefreshMarksTheSavedEntryAndHandsEveryTemplateOnInOrder) {
    struct Case {
        const char* what;
        int saved;
        // -1: no entry in use.
        int selected;
    };
    // Five templates give the valid indexes 0 to 4. A saved 5 is the first value out of range: no
    // entry is marked, and the record still holds 5 afterwards instead of being pulled back to 4
    // or 0.
    const Case cases[] = {
        {"a fresh game", 0, 0},          {"index 3 of 5", 3, 3},
        {"the last entry", 4, 4},        {"an index just beyond the last entry", 5, -1},
        {"an index far beyond", 40, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Ref<GameObject>> templates = FiveTemplates();
        // With the old file gone, the one read back below can only have been written by this
        // case's refresh.
        fs::remove(folder_ / "PlayerData.save");
        record()._SelectedPrefab = c.saved;
        // Emptied so that the comparison with the templates measures this refresh alone and not
        // what an earlier case handed on.
        controller_->_FillPrefabsUnlocked.clear();
        BuildShop(templates)->UpdateUI();

        EXPECT_EQ(SelectedShown(), c.selected);
        EXPECT_EQ(controller_->_FillPrefabsUnlocked, templates);
        EXPECT_EQ(shop_->_UnlockedPrefabs, templates);
        if (c.selected >= 0) {
            EXPECT_EQ(shop_->_SelectedPrefab.get(), entries_[c.selected]);
            EXPECT_EQ(record()._SelectedPrefab, c.selected);
            const std::optional<SavedData> saved = SavedFile();
            ASSERT_TRUE(saved.has_value());
            EXPECT_EQ(saved->_SelectedPrefab, c.selected);
        } else {
            // The record keeps what it had; the level controller's own
            // preference decides the shape.
            EXPECT_FALSE(shop_->_SelectedPrefab);
            EXPECT_EQ(record()._SelectedPrefab, c.saved);
        }
        RemoveShop();
    }
}

TEST_F(ShopTest, ATapSwitchesTheLevelsBallsThenMarksAndSavesTheEntry) {
    struct Case {
        const char* what;
        int saved;
        int tapped;
    };
    // The middle case taps the entry already in use. It is held to the same checks as the others,
    // so even then the earlier balls must be put away, the area stocked again and the file
    // written.
    const Case cases[] = {
        {"another entry", 0, 1},
        {"the entry already in use", 1, 1},
        {"back to the first", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The choice in use is held in three places: the preference, the controller's template and
        // the record. All three start from c.saved, so a check on any of them after the tap sees a
        // change made by the tap, not a mismatch from the setup.
        PlayerPrefs::SetInt(DataStrings::_SelectedFillPrefab, c.saved);
        controller_->_FillPrefab = items_[static_cast<std::size_t>(c.saved)]->transform();
        record()._SelectedPrefab = c.saved;
        BuildShop(items_)->UpdateUI();
        controller_->OnAreaTapped(kRed);
        // A copy of the list, because the tap makes the controller fill its own list again and the
        // old balls could no longer be reached through it.
        const std::vector<Ref<Transform>> before = controller_->_SelectedAreaBallList;
        ASSERT_FALSE(before.empty());
        // The refresh in UpdateUI writes the file as well, so the file is removed after it and
        // just before the tap. What SavedFile returns below then comes from the tap.
        fs::remove(folder_ / "PlayerData.save");

        entries_[static_cast<std::size_t>(c.tapped)]->SelectPrefab();

        const GameObject* chosen = items_[static_cast<std::size_t>(c.tapped)].get();
        EXPECT_EQ(controller_->_FillPrefab.get(), chosen->transform());
        EXPECT_EQ(PlayerPrefs::GetInt(DataStrings::_SelectedFillPrefab), c.tapped);
        // The stock was poured back and built again in the new shape.
        for (const Ref<Transform>& ball : before) {
            // A ball from the old stock may be gone altogether by now, which leaves its Ref empty.
            // That counts as put away just as an inactive ball does.
            if (ball) {
                EXPECT_FALSE(ball->gameObject()->activeSelf());
            }
        }
        // An empty list would let the loop below pass without checking a single ball.
        ASSERT_FALSE(controller_->_SelectedAreaBallList.empty());
        for (const Ref<Transform>& ball : controller_->_SelectedAreaBallList) {
            ASSERT_TRUE(ball);
            // A ball's name contains the name of the template it was made from, so the name tells
            // which shape was built.
            EXPECT_NE(ball->gameObject()->name.find(chosen->name), std::string::npos)
                << ball->gameObject()->name;
        }
        EXPECT_EQ(SelectedShown(), c.tapped);
        EXPECT_EQ(record()._SelectedPrefab, c.tapped);
        const std::optional<SavedData> saved = SavedFile();
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->_SelectedPrefab, c.tapped);
        RemoveShop();
    }
}

TEST_F(ShopTest, ThePanelSlidesInAndOutInAThirdOfASecondAtAnEvenPace) {
    BuildShop(items_);
    RectTransform& panel = *shop_->_ItemPanel;
    struct Case {
        const char* what;
        std::function<void(ShopManager&)> move;
        float from;
        float to;
    };
    // The order matters, as both cases move the same panel: "in" leaves it at kShownX, which is
    // where "out" starts.
    const Case cases[] = {
        {"in", [](ShopManager& shop) { shop.ShowItemPanel(); }, ShopManager::kHiddenX,
         ShopManager::kShownX},
        {"out", [](ShopManager& shop) { shop.HideItemPanel(); }, ShopManager::kShownX,
         ShopManager::kHiddenX},
    };
    // The slide's 0.3 seconds as whole frames. With a step of 1/60 s that would be 18: the first
    // check comes after 18 / 2 + 1 = 10 frames, at most one step past the middle and so within the
    // 1.5 steps allowed.
    const int frames = static_cast<int>(std::lround(0.3f / Time::deterministicStep()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.move(*shop_);
        PlayerLoop::RunFrames(frames / 2 + 1);
        // Linear: half way after half the time (within a frame's step).
        const float step = std::abs(c.to - c.from) / static_cast<float>(frames);
        EXPECT_NEAR(panel.anchoredPosition().x, 0.5f * (c.from + c.to), 1.5f * step);
        EXPECT_FLOAT_EQ(panel.anchoredPosition().y, 0.0f);
        // Together with the first half this runs well past the end of the slide, so the exact
        // match also shows that the panel stops at its target and doesn't overshoot.
        PlayerLoop::RunFrames(frames);
        EXPECT_FLOAT_EQ(panel.anchoredPosition().x, c.to);
    }
}

TEST_F(ShopTest, ClosingTheListPressesItsCloseButton) {
    BuildShop(items_);
    // The list is closed through the button's own click, so whatever listens to onClick hears it
    // too. Here that is the counter added in BuildShop.
    shop_->CloseItemList();
    EXPECT_EQ(closeClicks_, 1);
}

TEST_F(ShopTest, AnEntryShowsItsLockOnlyWhileLockedAndItsMarkOnlyWhileSelected) {
    BuildShop(items_);
    FillPrefabItem& item = *entries_.front();
    struct Case {
        ShopItemState state;
        bool lock;
        bool mark;
    };
    // Locked is entered once from Selected and once from Unlocked, so an update that only switched
    // objects on and left the previous state's object showing would fail.
    const Case cases[] = {{ShopItemState::Selected, false, true},
                          {ShopItemState::Locked, true, false},
                          {ShopItemState::Unlocked, false, false},
                          {ShopItemState::Locked, true, false},
                          {ShopItemState::Selected, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        item.UpdateState(c.state);
        EXPECT_EQ(item._LockedObj->activeSelf(), c.lock);
        EXPECT_EQ(item._SelectedObj->activeSelf(), c.mark);
    }
}

// Two images filling in 1 and 2 seconds, the first emptying in half a
// second, on an object of their own.
class ImageFillTest : public LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        Time::SetDeterministic(true);
        list_ = GameObject::Create("List")->AddComponent<PrefabListManager>();
        for (float fill : {1.0f, 2.0f}) {
            auto* image = GameObject::Create("Image", list_->transform())->AddComponent<Image>();
            image->fillAmount = 0.0f;
            // The conditional is evaluated before the push, so the list is empty only for the
            // first image, which gets 0.5 while the second gets 1.0.
            list_->_Imgs.push_back({image, fill, list_->_Imgs.empty() ? 0.5f : 1.0f});
        }
    }

    // Rounds to the nearest whole frame, since a quotient just below a whole number would lose a
    // frame if it were cut off. It relies on the deterministic step switched on in SetUp.
    static void RunSeconds(float seconds) {
        PlayerLoop::RunFrames(static_cast<int>(std::lround(seconds / Time::deterministicStep())));
    }

    float Fill(std::size_t i) const { return list_->_Imgs[i].img->fillAmount; }

    PrefabListManager* list_ = nullptr;
};

TEST_F(ImageFillTest, FillingShowsTheObjectAndFillsEachImageInItsOwnTime) {
    list_->gameObject()->SetActive(false);
    list_->FillImgs();
    EXPECT_TRUE(list_->gameObject()->activeSelf());
    // A little over the first image's second, when the second image is only about half full. The
    // next run brings the total to 2.05 seconds, past the second image's two.
    RunSeconds(1.05f);
    EXPECT_FLOAT_EQ(Fill(0), 1.0f);
    EXPECT_LT(Fill(1), 1.0f);
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(Fill(1), 1.0f);
}

TEST_F(ImageFillTest, EmptyingPutsTheObjectAwayAfterTheFirstImagesTimeToEmptyIfAsked) {
    struct Case {
        bool disableParent;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.disableParent ? "put away" : "kept");
        list_->FillImgs();
        RunSeconds(2.1f);
        list_->EmptyImgs(c.disableParent);
        // The two checks lie on either side of the first image's half second: at 0.4 s the object
        // must still show, at 0.6 s it must be away. The second image's 1.0 plays no part in the
        // timing.
        RunSeconds(0.4f);
        EXPECT_TRUE(list_->gameObject()->activeSelf());
        RunSeconds(0.2f);
        EXPECT_EQ(list_->gameObject()->activeSelf(), !c.disableParent);
        // Gone before the images have emptied.
        EXPECT_GT(Fill(0), 0.0f);
        EXPECT_GT(Fill(1), 0.0f);
        // Shown again so that both cases can be followed until the images are empty, and so that
        // the next case starts with a visible object.
        list_->gameObject()->SetActive(true);
        RunSeconds(2.0f);
        EXPECT_FLOAT_EQ(Fill(0), 0.0f);
        EXPECT_FLOAT_EQ(Fill(1), 0.0f);
    }
}

TEST_F(ImageFillTest, OpeningAgainBeforeThePutAwayKeepsTheObjectShown) {
    list_->FillImgs();
    list_->EmptyImgs(true);
    // Reopened at 0.25 s, half way to the put-away. The second that follows runs past the 0.5 s
    // mark, so a put-away still pending from EmptyImgs would hide the object and fail the check.
    RunSeconds(0.25f);
    list_->FillImgs();
    RunSeconds(1.0f);
    EXPECT_TRUE(list_->gameObject()->activeSelf());
}

}  // namespace
}  // namespace level_flow_test
