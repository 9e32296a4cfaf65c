#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/app/player_prefs.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/player_loop.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/feedback/sound_manager.h"
#include "game/persistence/data_strings.h"
#include "game/ui/gui_manager.h"
#include "game/ui/hearts_anim.h"
#include "game/ui/level_theme.h"
#include "game/ui/material_per_level.h"
#include "game/ui/product_level_per_level.h"
#include "game/ui/store_links.h"
#include "game/ui/ui_color_with_level.h"
#include "services/haptics/haptics.h"
#include "tests/game/level_flow/level_flow_test_support.h"

using namespace engine;
using namespace game;

namespace level_flow_test {
namespace {

TEST(LevelThemeTest, LevelsUseTheirEntryAndTheCatalogueWraps) {
    struct Case {
        int level;
        int maxLevel;
        int index;
    };
    const Case cases[] = {
        {1, 20, 0},  {2, 20, 1},   {19, 20, 18}, {20, 20, 19},
        {21, 20, 0}, {40, 20, 19}, {1, 1, 0},    {5, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " of " << c.maxLevel);
        EXPECT_EQ(LevelTheme::Index(c.level, c.maxLevel), c.index);
    }
}

class ThemingTest : public LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        catalogue_ = MakeCatalogue(20);
    }

    LevelManager* catalogue_ = nullptr;
};

TEST_F(ThemingTest, ColoursMaterialsAndProductNamesFollowTheLevelPlayed) {
    auto* colours = GameObject::Create("Theme")->AddComponent<UIColorWithLevel>();
    auto* image = GameObject::Create("Panel")->AddComponent<Image>();
    auto* title = GameObject::Create("Title")->AddComponent<Text>();
    colours->_Images.emplace_back(image);
    colours->_Outlines.emplace_back(title);
    auto* materials = GameObject::Create("Materials")->AddComponent<MaterialPerLevel>();
    auto* mould = GameObject::Create("Mould")->AddComponent<MeshRenderer>();
    materials->_MeshRends.emplace_back(mould);
    auto* names = GameObject::Create("Names")->AddComponent<ProductLevelPerLevel>();
    auto* product = GameObject::Create("Product")->AddComponent<Text>();
    product->text = "Your piece";
    names->_ProductText = product;
    for (int i = 0; i < 20; ++i) {
        colours->_Levelcolors.push_back(Color(i / 20.0f, 0.5f, 0.5f, 1.0f));
        materials->_LevelMats.push_back(Material::Create(Color(0.5f, i / 20.0f, 0.5f, 1.0f)));
        names->_LevelProductNames.push_back("Product " + std::to_string(i));
    }
    catalogue_->_UIColorScripts.emplace_back(colours);
    catalogue_->_MatScripts.emplace_back(materials);
    catalogue_->_ProductTexts.emplace_back(names);

    struct Case {
        const char* name;
        int level;
        bool finishedALevel;
        int entry;
        const char* productText;
    };
    const Case cases[] = {
        {"first level before any finish", 1, false, 0, "Your piece"},
        {"level 20 of 20", 20, true, 19, "Product 19"},
        {"level 21 wraps to the first entry", 21, true, 0, "Product 0"},
    };
    // Called through std::invoke: GCC 12's undefined-behaviour checker
    // misreads a direct pointer-to-member call here and stops the test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        catalogue_->_CurrentLevel = c.level;
        PlayerPrefs::SetInt(DataStrings::_Tutorial, c.finishedALevel ? 1 : 0);
        catalogue_->SetColors();
        EXPECT_EQ(image->color, colours->_Levelcolors[c.entry]);
        EXPECT_EQ(title->outlineColor, colours->_Levelcolors[c.entry]);
        ASSERT_NE(mould->sharedMaterial(), nullptr);
        EXPECT_EQ(mould->sharedMaterial()->color, materials->_LevelMats[c.entry]->color);
        // Each renderer has its own copy, never the level's material itself.
        EXPECT_NE(mould->sharedMaterial(), materials->_LevelMats[c.entry]);
        EXPECT_EQ(product->text, c.productText);
    }
}

TEST_F(ThemingTest, AFixedProductLevelKeepsItsText) {
    auto* names = GameObject::Create("Names")->AddComponent<ProductLevelPerLevel>();
    auto* product = GameObject::Create("Product")->AddComponent<Text>();
    product->text = "Fixed";
    names->_ProductText = product;
    names->_LevelProductNames = {"A", "B"};
    names->_Level = 2;
    PlayerPrefs::SetInt(DataStrings::_Tutorial, 1);
    names->SetUI(1, catalogue_->_MaxLevel);
    EXPECT_EQ(product->text, "Fixed");
}

class SettingsTest : public LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        GameObject* object = GameObject::Create("Sound");
        sound_ = object->AddComponent<SoundManager>();
        sound_->_AudioSource = object->AddComponent<AudioSource>();
        sound_->_AudioEffectsSource = object->AddComponent<AudioSource>();
        sound_->_MusicMuteObj = GameObject::Create("MusicOff");
        sound_->_SFXMuteObj = GameObject::Create("EffectsOff");
        sound_->_VibratibeMuteObj = GameObject::Create("VibrationOff");
        gui_ = GameObject::Create("Settings")->AddComponent<GUIManager>();
    }

    // The sound manager of the next scene load, after its first frame.
    static SoundManager* NextScenesSound() {
        auto* next = GameObject::Create("NextSound")->AddComponent<SoundManager>();
        next->Start();
        return next;
    }

    // A hearts effect rising from one spot to a height of 400.
    HeartsAnim* MakeHearts() {
        canvas_ = GameObject::Create("Canvas");
        heartPrefab_ = GameObject::Create<RectTransform>("Heart", canvas_->transform());
        heartPrefab_->AddComponent<Image>();
        heartPrefab_->SetActive(false);
        auto* hearts =
            GameObject::Create("Hearts", canvas_->transform())->AddComponent<HeartsAnim>();
        hearts->_Prefab = heartPrefab_->transformAs<RectTransform>();
        hearts->_YPosRange = MinMaxFloat(0.0f, 0.0f);
        hearts->_MoveUpDist = MinMaxFloat(400.0f, 400.0f);
        return hearts;
    }

    // The hearts made so far: the prefab's copies beside it.
    std::vector<Image*> HeartsMade() const {
        std::vector<Image*> made;
        for (int i = 0; i < canvas_->transform()->childCount(); ++i) {
            GameObject* child = canvas_->transform()->GetChild(i)->gameObject();
            if (child == heartPrefab_) continue;
            if (Image* image = child->GetComponent<Image>()) made.push_back(image);
        }
        return made;
    }

    SoundManager* sound_ = nullptr;
    GUIManager* gui_ = nullptr;
    GameObject* canvas_ = nullptr;
    GameObject* heartPrefab_ = nullptr;
};

TEST_F(SettingsTest, SwitchesStoreTheirPreferenceAndShowTheirMarks) {
    PlayerLoop::RunFrame();
    struct Case {
        const char* key;
        void (SoundManager::*toggle)();
        Ref<GameObject> SoundManager::*mark;
    };
    const Case cases[] = {
        {DataStrings::_MusicVolume, &SoundManager::SwitchMusicVolume, &SoundManager::_MusicMuteObj},
        {DataStrings::_SFXVolume, &SoundManager::SwitchSFXVolume, &SoundManager::_SFXMuteObj},
        {DataStrings::_Vibrations, &SoundManager::SwitchVibration,
         &SoundManager::_VibratibeMuteObj},
    };
    // Through std::invoke, as below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_FALSE((sound_->*c.mark)->activeSelf()) << "every switch starts on";
        std::invoke(c.toggle, sound_);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, 1), 0);
        EXPECT_TRUE((sound_->*c.mark)->activeSelf());
        std::invoke(c.toggle, sound_);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, 0), 1);
        EXPECT_FALSE((sound_->*c.mark)->activeSelf());
    }
}

TEST_F(SettingsTest, SwitchedOffSettingsSurviveARestart) {
    PlayerLoop::RunFrame();
    sound_->SwitchMusicVolume();
    sound_->SwitchVibration();
    PlayerLoop::RunFrame();  // the preferences are written at the end of a frame
    const std::filesystem::path prefs = PlayerPrefs::filePath();
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(prefs));

    const SoundManager* next = NextScenesSound();
    EXPECT_EQ(next->_MusicVolume, 0);
    EXPECT_EQ(next->_SFXVolume, 1);
    EXPECT_FALSE(next->_Vibration);
}

TEST_F(SettingsTest, TheFullResetClearsSwitchesAndCoinsButKeepsTheSavedProgress) {
    PlayerLoop::RunFrame();
    record()._CurrentLevel = 7;
    record()._LevelsCompleted = 6;
    ASSERT_TRUE(save_->SaveData());
    PlayerPrefs::SetInt(DataStrings::_Money, 250);
    sound_->SwitchSFXVolume();
    Time::SetTimeScale(0.0f);

    gui_->ResetEverything();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(PlayerPrefs::HasKey(DataStrings::_Money));
    EXPECT_FALSE(PlayerPrefs::HasKey(DataStrings::_SFXVolume));
    const std::optional<SavedData> saved = SavedFile();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->_CurrentLevel, 7);
    EXPECT_EQ(saved->_LevelsCompleted, 6);

    // What the next scene's sound manager reads: every switch on again.
    const SoundManager* next = NextScenesSound();
    EXPECT_EQ(next->_MusicVolume, 1);
    EXPECT_EQ(next->_SFXVolume, 1);
    EXPECT_TRUE(next->_Vibration);
}

TEST_F(SettingsTest, PauseStopsTimeAndResumeStartsIt) {
    gui_->PauseGame();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    gui_->ResumeGame();
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(SettingsTest, LinkButtonsHandTheBuildsAddressesToTheLinkOpener) {
    const StoreLinks links = StoreLinks::Load();
    ASSERT_FALSE(links._PrivacyPolicyURL.empty()) << "BuildSettings resource missing";
    gui_->UseLinks(links);
    struct Case {
        const char* name;
        void (GUIManager::*press)();
        std::string expected;
    };
    const Case cases[] = {
        {"privacy", &GUIManager::OpenPrivacyPolicy, links._PrivacyPolicyURL},
        {"rate", &GUIManager::RateUs, links._AppStoreURL},
        {"social", &GUIManager::OpenInstagramPage, links._InstagramPageURL},
    };
    // Called through std::invoke: GCC 12's undefined-behaviour checker
    // misreads a direct pointer-to-member call here and stops the test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected.rfind("https://", 0), 0u);
        const std::size_t before = Application::openedUrls().size();
        std::invoke(c.press, gui_);
        ASSERT_EQ(Application::openedUrls().size(), before + 1);
        EXPECT_EQ(Application::openedUrls().back(), c.expected);
    }
}

TEST_F(SettingsTest, BallSoundsRiseThroughAQuickSeriesAndStartOverAfterAPause) {
    sound_->_DropSound = AudioClip::Create("drop", std::vector<float>(441, 0.0f), 1, 44100);
    sound_->_PitchRange = MinMaxFloat(1.0f, 1.3f);
    PlayerLoop::RunFrame();
    // Each step: seconds after the previous sound, the pitch it plays at.
    struct Step {
        float gap;
        float pitch;
    };
    const Step steps[] = {
        {0.0f, 1.0f},  {0.15f, 1.1f}, {0.15f, 1.2f},
        {0.15f, 1.3f}, {0.15f, 1.3f},  // clamped at the range's top
        {0.05f, 1.3f},                 // too soon: silent, the pitch stays
        {0.3f, 1.0f},                  // a pause starts a new series
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "after " << step.gap << " s");
        const int frames = static_cast<int>(std::lround(step.gap * 60.0f));
        PlayerLoop::RunFrames(frames);
        sound_->PlayBallSound();
        EXPECT_NEAR(sound_->_AudioEffectsSource->pitch, step.pitch, 1e-4f);
    }
}

TEST_F(SettingsTest, HapticsAreThrottledPerThrottleAndSilentWhenSwitchedOff) {
    PlayerLoop::RunFrames(10);
    const std::size_t before = Haptics::playedCount();
    sound_->Vibrate(HapticType::LightImpact);
    sound_->PlayVibration(HapticType::LightImpact);  // its own throttle: plays too
    sound_->Vibrate(HapticType::LightImpact);        // same frame: throttled
    EXPECT_EQ(Haptics::playedCount(), before + 2);
    PlayerLoop::RunFrames(7);
    sound_->Vibrate(HapticType::HeavyImpact);
    EXPECT_EQ(Haptics::playedCount(), before + 3);

    sound_->SwitchVibration();
    PlayerLoop::RunFrames(10);
    sound_->Vibrate(HapticType::HeavyImpact);
    sound_->PlayVibration(HapticType::LightImpact);
    sound_->VibrateOnUIClick();
    EXPECT_EQ(Haptics::playedCount(), before + 3);
}

TEST_F(SettingsTest, AMusicFadeRunsFromFullVolumeToSilenceAndDisablesTheSource) {
    PlayerLoop::RunFrame();
    sound_->_AudioSource->volume = 0.4f;
    sound_->FadeOutMainMusic(2.0f);
    PlayerLoop::RunFrame();
    EXPECT_GT(sound_->_AudioSource->volume, 0.9f);
    PlayerLoop::RunFrames(59);
    EXPECT_NEAR(sound_->_AudioSource->volume, 0.5f, 0.05f);
    PlayerLoop::RunFrames(62);
    EXPECT_FALSE(sound_->_AudioSource->enabled());
    sound_->PlayMainMusic();
    EXPECT_TRUE(sound_->_AudioSource->enabled());
    EXPECT_EQ(sound_->_AudioSource->volume, 1.0f);
}

TEST_F(SettingsTest, TheHeartsEffectMakesTenHeartsThatRiseThenFade) {
    MakeHearts();
    PlayerLoop::RunFrames(3 * 60);
    const std::vector<Image*> made = HeartsMade();
    ASSERT_EQ(made.size(), 10u);
    // The last heart was made 1.8 s in; 3 s in, all have risen and faded out.
    for (Image* heart : made) {
        EXPECT_NEAR(heart->GetComponent<RectTransform>()->anchoredPosition().y, 400.0f, 1e-3f);
        EXPECT_NEAR(heart->color.a, 0.0f, 1e-3f);
    }
}

TEST_F(SettingsTest, AHeartRisesForSevenTenthsOfASecondBeforeItFades) {
    MakeHearts()->_TotalAnimTime = 0.1f;  // one heart
    PlayerLoop::RunFrame();
    const std::vector<Image*> made = HeartsMade();
    ASSERT_EQ(made.size(), 1u);
    Image* heart = made.front();
    PlayerLoop::RunFrames(36);  // 0.6 s: still rising, fully opaque
    EXPECT_LT(heart->GetComponent<RectTransform>()->anchoredPosition().y, 400.0f);
    EXPECT_EQ(heart->color.a, 1.0f);
    PlayerLoop::RunFrames(12);  // 0.8 s: at the top, fading
    EXPECT_NEAR(heart->GetComponent<RectTransform>()->anchoredPosition().y, 400.0f, 1e-3f);
    EXPECT_GT(heart->color.a, 0.0f);
    EXPECT_LT(heart->color.a, 1.0f);
    PlayerLoop::RunFrames(20);  // 1.13 s: gone
    EXPECT_NEAR(heart->color.a, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace level_flow_test
