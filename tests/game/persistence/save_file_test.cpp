#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/atomic_file.h"
#include "engine/app/json_utility.h"
#include "engine/app/player_prefs.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/log_handler.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "game/persistence/data_strings.h"
#include "game/persistence/encryptor_class.h"
#include "game/persistence/game_save_helper.h"
#include "game/persistence/save_text.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_folder.h"
#include "tests/support/unprivileged.h"

using namespace engine;
using namespace game;

namespace {

namespace fs = std::filesystem;

constexpr const char* kDefaultRecordJson =
    R"({"_RemoveAdsBought":false,"_InGameCurrency":0,"_LevelsCompleted":0,)"
    R"("_CreatingCustomDesign":false,"_CurrentLevel":1,"_LastCompletedLevel":0,)"
    R"("newLevelUnlocked":-1,"_BonusLevelCompleted":[],"_NumberOfBonusCompleted":0,)"
    R"("_BonusLevelInterval":4,"_SpecialLevelsUnlocked":[],"_SelectedPrefab":0,)"
    R"("_ColorTutorialCompleted":false,"_FillBtnTutorialCompleted":false,)"
    R"("_LevelSelectionTutorialCompleted":0,"_TutorialStepCompleted":0,"_ZenModeTutorial":0,)"
    R"("_RatePopupState":1,"_LevelPassedSinceLastPopup":1,"_CompleteLevels":[],)"
    R"("_FillItemsUnlocked":[],"_ColorItemsUnlocked":[]})";

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        folder_ = FreshTestFolder("save");
        ApplicationOptions options;
        options.dataDir = folder_.string();
        ASSERT_TRUE(Application::Initialize(options));
        PlayerPrefs::DeleteAll();
        GameSaveHelper::OnSaveFileLoaded.Clear();
        // Warnings too: values brought within range are one.
        errors_ = std::make_shared<LogCapture>(LogType::Warning);
        Debug::SetLogHandler(errors_);
    }

    void TearDown() override {
        Debug::ResetLogHandler();
        Runtime::Reset();
        Application::Shutdown();
        fs::remove_all(folder_);
    }

    fs::path saveFile() const { return folder_ / "PlayerData.save"; }

    // A save component as the game scene makes one: created active, so it
    // loads the file while it wakes up.
    GameSaveHelper* CreateSaveComponent() {
        return GameObject::Create("Save")->AddComponent<GameSaveHelper>();
    }

    void WriteSaveText(const std::string& text) {
        std::ofstream(saveFile(), std::ios::binary | std::ios::trunc) << text;
    }

    void WriteEncryptedJson(const std::string& json) {
        const std::optional<std::string> encrypted = EncryptorClass::Encrypt(json);
        ASSERT_TRUE(encrypted.has_value());
        WriteSaveText(*encrypted);
    }

    std::string ReadSaveText() const { return AtomicFile::Read(saveFile()).value_or(""); }

    std::string DecryptSaveFile() const {
        return EncryptorClass::Decrypt(ReadSaveText()).value_or("<undecryptable>");
    }

    fs::path folder_;
    std::shared_ptr<LogCapture> errors_;
};

TEST_F(SaveFileTest, FirstRunWritesTheDefaultRecordAndHoldsHundredLevelsInMemory) {
    int loads = 0;
    GameSaveHelper::OnSaveFileLoaded.Add([&] { ++loads; });
    GameSaveHelper* save = CreateSaveComponent();

    EXPECT_EQ(DecryptSaveFile(), kDefaultRecordJson);
    EXPECT_EQ(save->_SavedData._CompleteLevels.size(), 100u);
    EXPECT_EQ(save->_SavedData._CurrentLevel, 1);
    EXPECT_EQ(save->_SavedData.newLevelUnlocked, -1);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(GameSaveHelper::Instance.get(), save);
    EXPECT_TRUE(errors_->errors().empty());
}

TEST_F(SaveFileTest, SavedRecordReadsBackEqualAndSavesAreByteIdentical) {
    GameSaveHelper* save = CreateSaveComponent();
    SavedData& record = save->_SavedData;
    record._LevelsCompleted = 7;
    record._CurrentLevel = 4;
    record._BonusLevelCompleted = {4, 8};
    record._SpecialLevelsUnlocked = {12};
    record._CompleteLevels[2]._StarsAcquired = 3;
    record._CompleteLevels[3]._UnlockState = SavedData::LevelState::Completed;
    record._FillItemsUnlocked.emplace_back("cube", false);
    record._ColorItemsUnlocked.emplace_back("red");
    ASSERT_TRUE(save->SaveData());
    const std::string first = ReadSaveText();
    ASSERT_TRUE(save->SaveData());
    EXPECT_EQ(ReadSaveText(), first);
    EXPECT_EQ(first.find('\n'), std::string::npos);

    const SavedData written = record;
    record = SavedData{};
    ASSERT_TRUE(save->RetrieveData());
    EXPECT_EQ(save->_SavedData, written);
}

TEST_F(SaveFileTest, TextLoadsMissingKeysAsZeroAndIgnoresUnknownOnes) {
    WriteEncryptedJson(R"({"_LevelsCompleted":3,"_CurrentLevel":2,"_Unheard":{"x":[1,2]},)"
                       R"("_CompleteLevels":[{"_UnlockState":2,"_StarsAcquired":2,"_Extra":1}]})");
    GameSaveHelper* save = CreateSaveComponent();
    const SavedData& record = save->_SavedData;
    EXPECT_EQ(record.newLevelUnlocked, 0);
    EXPECT_EQ(record._RatePopupState, 0);
    EXPECT_EQ(record._BonusLevelInterval, 0);
    EXPECT_EQ(record._LevelsCompleted, 3);
    ASSERT_EQ(record._CompleteLevels.size(), 1u);
    EXPECT_EQ(record._CompleteLevels[0]._UnlockState, SavedData::LevelState::Completed);
    EXPECT_EQ(record._CompleteLevels[0]._StarsAcquired, 2);
}

TEST_F(SaveFileTest, TutorialPreferenceFollowsCompletedLevels) {
    struct Case {
        int levelsCompleted;
        bool tutorialSet;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{12, true}}) {
        SCOPED_TRACE(c.levelsCompleted);
        PlayerPrefs::DeleteAll();
        WriteEncryptedJson(R"({"_LevelsCompleted":)" + std::to_string(c.levelsCompleted) + "}");
        Runtime::Reset();
        CreateSaveComponent();
        EXPECT_EQ(PlayerPrefs::HasKey(DataStrings::_Tutorial), c.tutorialSet);
        if (c.tutorialSet) {
            EXPECT_EQ(PlayerPrefs::GetInt(DataStrings::_Tutorial), 1);
        }
    }
}

TEST_F(SaveFileTest, SecondSaveComponentRemovesItselfButStillAnnouncesTheLoad) {
    GameSaveHelper* first = CreateSaveComponent();
    int loads = 0;
    GameSaveHelper::OnSaveFileLoaded.Add([&] { ++loads; });
    GameSaveHelper* second = CreateSaveComponent();
    Ref<GameSaveHelper> secondRef(second);
    EXPECT_EQ(loads, 1);
    PlayerLoop::RunFrame();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(GameSaveHelper::Instance.get(), first);
    // Its removal empties the subscriber list.
    EXPECT_TRUE(GameSaveHelper::OnSaveFileLoaded.empty());
}

std::string FlipPaddingByte(const std::string& base64) {
    std::string bytes = EncryptorClass::FromBase64(base64).value();
    // Changing the block before the last one changes the last block's
    // padding byte after decryption.
    bytes[bytes.size() - 17] ^= 0x5A;
    return EncryptorClass::ToBase64(bytes);
}

TEST_F(SaveFileTest, DamagedFilesLeaveTheLiveRecordAloneAndAreKeptAside) {
    const std::string valid = EncryptorClass::Encrypt(kDefaultRecordJson).value();
    struct Case {
        const char* name;
        std::string content;
    };
    const std::vector<Case> cases = {
        {"not Base64", "this is not a save file!"},
        {"wrong length", EncryptorClass::ToBase64("fifteen bytes..")},
        {"bad padding", FlipPaddingByte(valid)},
        {"not JSON", EncryptorClass::Encrypt("hello, world").value()},
        {"JSON but no record", EncryptorClass::Encrypt("[1,2,3]").value()},
        {"wrong field type", EncryptorClass::Encrypt(R"({"_CurrentLevel":"three"})").value()},
        {"empty", ""},
        {"nested a hundred thousand deep",
         EncryptorClass::Encrypt(R"({"_CurrentLevel":)" + std::string(100000, '[') +
                                 std::string(100000, ']') + "}")
             .value()},
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"huge", std::string(6u << 20, 'A')},
    };
    GameSaveHelper* save = CreateSaveComponent();
    int loads = 0;
    GameSaveHelper::OnSaveFileLoaded.Add([&] { ++loads; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(folder_)) {
            if (entry.path().filename().string().starts_with("PlayerData.save.bad")) {
                fs::remove(entry.path());
            }
        }
        save->_SavedData._InGameCurrency = 42;
        PlayerPrefs::DeleteAll();
        WriteSaveText(c.content);
        const std::size_t errorsBefore = errors_->errors().size();

        EXPECT_FALSE(save->RetrieveData());

        EXPECT_EQ(save->_SavedData._InGameCurrency, 42);
        EXPECT_EQ(save->_SavedData._CompleteLevels.size(), 100u);
        EXPECT_EQ(loads, 0);
        EXPECT_FALSE(PlayerPrefs::HasKey(DataStrings::_Tutorial));
        EXPECT_EQ(errors_->errors().size(), errorsBefore + 1);
        ASSERT_FALSE(save->keptAsidePath().empty());
        EXPECT_EQ(AtomicFile::Read(save->keptAsidePath()).value_or("<missing>"), c.content);
    }
}

std::vector<fs::path> KeptAsideIn(const fs::path& folder) {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("PlayerData.save.bad-")) {
            kept.push_back(entry.path());
        }
    }
    return kept;
}

// What a run that could not read its save must look like: a first run's
// record, announced, and no write over the file.
void ExpectFirstRunWithSavingOff(GameSaveHelper& save, int loads) {
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(save._SavedData._CompleteLevels.size(), 100u);
    EXPECT_EQ(save._SavedData._CurrentLevel, 1);
    EXPECT_EQ(save._SavedData.newLevelUnlocked, -1);
    EXPECT_TRUE(GameSaveHelper::savingOff());
    EXPECT_FALSE(GameSaveHelper::savingOffNotice().empty());
    EXPECT_FALSE(Application::unsavedDataReason().empty());
    save._SavedData._LevelsCompleted = 4;
    EXPECT_FALSE(save.SaveData());
    save.DeleteData();
}

TEST_F(SaveFileTest, ASaveThatCannotBeReadIsNeverWrittenOver) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases = {
        {"named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"link to the zero device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"link to nothing", [](const fs::path& p) { fs::create_symlink(p.string() + "-gone", p); }},
        {"folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Reset();
        fs::remove_all(saveFile());
        c.make(saveFile());
        const auto typeBefore = fs::symlink_status(saveFile()).type();
        errors_->Clear();
        int loads = 0;
        GameSaveHelper::OnSaveFileLoaded.Clear();
        GameSaveHelper::OnSaveFileLoaded.Add([&] { ++loads; });

        GameSaveHelper* save = CreateSaveComponent();

        ExpectFirstRunWithSavingOff(*save, loads);
        EXPECT_EQ(errors_->errors().size(), 1u) << "said once";
        EXPECT_EQ(fs::symlink_status(saveFile()).type(), typeBefore);
        EXPECT_TRUE(KeptAsideIn(folder_).empty());
        // The next scene's save component does not say it again.
        CreateSaveComponent();
        EXPECT_EQ(errors_->errors().size(), 1u);
    }
}

TEST_F(SaveFileTest, ASaveThePlayerMayNotReadIsNeverWrittenOver) {
    GameSaveHelper* first = CreateSaveComponent();
    first->_SavedData._LevelsCompleted = 12;
    ASSERT_TRUE(first->SaveData());
    const std::string progress = ReadSaveText();
    MakeUnreadableForUnprivilegedUser(saveFile().string());
    fs::permissions(folder_, fs::perms::all);
    Runtime::Reset();
    std::string why;
    const std::optional<int> result = RunAsUnprivilegedUser(
        [&] {
            int loads = 0;
            GameSaveHelper::OnSaveFileLoaded.Add([&] { ++loads; });
            GameSaveHelper* save = CreateSaveComponent();
            const bool firstRun = loads == 1 && save->_SavedData._CompleteLevels.size() == 100u &&
                                  save->_SavedData._LevelsCompleted == 0;
            const bool held = GameSaveHelper::savingOff() && !save->SaveData();
            const bool said = errors_->Contains("Permission denied");
            return firstRun && held && said ? 0 : 1;
        },
        why);
    if (!result) GTEST_SKIP() << why;
    EXPECT_EQ(*result, 0);
    EXPECT_EQ(ReadSaveText(), progress);
    EXPECT_TRUE(KeptAsideIn(folder_).empty());
}

TEST_F(SaveFileTest, ADamagedSaveAtStartUpIsKeptAsideOnceAndTheRunStartsLikeAFirstRun) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"not Base64", "this is not a save file!"},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        for (const fs::path& kept : KeptAsideIn(folder_)) fs::remove(kept);
        WriteSaveText(content);
        // The same damaged file at five starts in a row.
        for (int start = 0; start < 5; ++start) {
            Runtime::Reset();
            int loads = 0;
            GameSaveHelper::OnSaveFileLoaded.Clear();
            GameSaveHelper::OnSaveFileLoaded.Add([&] { ++loads; });
            GameSaveHelper* save = CreateSaveComponent();
            EXPECT_EQ(loads, 1);
            EXPECT_EQ(save->_SavedData._CompleteLevels.size(), 100u);
            EXPECT_FALSE(GameSaveHelper::savingOff());
        }
        const std::vector<fs::path> kept = KeptAsideIn(folder_);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(AtomicFile::Read(kept.front()).value_or("<missing>"), content);
        EXPECT_EQ(ReadSaveText(), content) << "nothing saved yet, so the file is as it was";
    }
}

TEST_F(SaveFileTest, OutOfRangeValuesAreBroughtWithinRangeWithOneLogLine) {
    struct Case {
        const char* name;
        std::string json;
        std::function<void(const SavedData&)> check;
    };
    const std::vector<Case> cases = {
        {"negative current level", R"({"_CurrentLevel":-5})",
         [](const SavedData& r) { EXPECT_EQ(r._CurrentLevel, 1); }},
        {"negative frontier and counters",
         R"({"_CurrentLevel":1,"_LevelsCompleted":-3,"_LevelPassedSinceLastPopup":-1,)"
         R"("_SelectedPrefab":-2,"newLevelUnlocked":-9})",
         [](const SavedData& r) {
             EXPECT_EQ(r._LevelsCompleted, 0);
             EXPECT_EQ(r._LevelPassedSinceLastPopup, 0);
             EXPECT_EQ(r._SelectedPrefab, 0);
             EXPECT_EQ(r.newLevelUnlocked, -1);
         }},
        {"stars and unlock states",
         R"({"_CurrentLevel":1,"_CompleteLevels":[{"_StarsAcquired":-5,"_UnlockState":99},)"
         R"({"_StarsAcquired":7,"_UnlockState":-1},{"_StarsAcquired":3,"_UnlockState":2}]})",
         [](const SavedData& r) {
             ASSERT_EQ(r._CompleteLevels.size(), 3u);
             EXPECT_EQ(r._CompleteLevels[0]._StarsAcquired, 0);
             EXPECT_EQ(r._CompleteLevels[0]._UnlockState, SavedData::LevelState::Unlocked);
             EXPECT_EQ(r._CompleteLevels[1]._StarsAcquired, 3);
             EXPECT_EQ(r._CompleteLevels[1]._UnlockState, SavedData::LevelState::Unlocked);
             EXPECT_EQ(r._CompleteLevels[2]._UnlockState, SavedData::LevelState::Completed);
         }},
        {"level lists",
         R"({"_CurrentLevel":1,"_BonusLevelCompleted":[0,4,-3,8],)"
         R"("_SpecialLevelsUnlocked":[-1]})",
         [](const SavedData& r) {
             EXPECT_EQ(r._BonusLevelCompleted, (std::vector<int>{4, 8}));
             EXPECT_TRUE(r._SpecialLevelsUnlocked.empty());
         }},
        {"identifiers beyond ASCII",
         R"({"_CurrentLevel":1,"_CompleteLevels":[{"_ContentID":"caf\u00e9"}]})",
         [](const SavedData& r) { EXPECT_EQ(r._CompleteLevels.at(0)._ContentID, "caf?"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Reset();
        WriteEncryptedJson(c.json);
        errors_->Clear();
        GameSaveHelper* save = CreateSaveComponent();
        c.check(save->_SavedData);
        EXPECT_EQ(errors_->Count(LogType::Warning), 1);
        EXPECT_TRUE(errors_->errors().empty());
        EXPECT_TRUE(KeptAsideIn(folder_).empty());
    }
}

TEST_F(SaveFileTest, LargestValuesStayWithoutOverflowAndNeedNoCorrection) {
    Runtime::Reset();
    WriteEncryptedJson(R"({"_CurrentLevel":2147483647,"_LevelsCompleted":2147483647,)"
                       R"("_LevelPassedSinceLastPopup":2147483647})");
    errors_->Clear();
    GameSaveHelper* save = CreateSaveComponent();
    EXPECT_EQ(save->_SavedData._CurrentLevel, 2147483647);
    EXPECT_EQ(errors_->Count(LogType::Warning), 0);
    struct Step {
        int value;
        int next;
    };
    for (const Step& step :
         {Step{0, 1}, Step{-1, 0}, Step{2147483646, 2147483647}, Step{2147483647, 2147483647}}) {
        SCOPED_TRACE(step.value);
        EXPECT_EQ(SavedData::Incremented(step.value), step.next);
    }
}

// A record holding as much as a record read from a file may.
SavedData RecordAtTheLimits() {
    SavedData record;
    const std::string id(SavedData::kLongestContentId, 'i');
    record._CompleteLevels.assign(SavedData::kLevelEntries, SavedData::LevelDetails{});
    for (SavedData::LevelDetails& level : record._CompleteLevels) {
        level._ContentID = id;
        level._StarsAcquired = 3;
        level._UnlockState = SavedData::LevelState::Completed;
    }
    for (std::size_t i = 0; i < SavedData::kMostListedLevels; ++i) {
        record._BonusLevelCompleted.push_back(2147483647);
        record._SpecialLevelsUnlocked.push_back(2147483647);
    }
    record._FillItemsUnlocked.assign(SavedData::kMostItems, SavedData::FillItem(id, false));
    record._ColorItemsUnlocked.assign(SavedData::kMostItems, SavedData::ColorItem(id, false));
    record._CurrentLevel = record._LevelsCompleted = 2147483647;
    return record;
}

TEST_F(SaveFileTest, WhateverIsReadCanBeWrittenAndReadBack) {
    GameSaveHelper* save = CreateSaveComponent();
    const SavedData limits = RecordAtTheLimits();
    SavedData beyond = limits;
    beyond._BonusLevelCompleted.resize(SavedData::kMostListedLevels + 5, 9);
    beyond._FillItemsUnlocked.resize(SavedData::kMostItems + 5);
    beyond._ColorItemsUnlocked.front()._ContentID += "longer";
    struct Case {
        const char* name;
        std::string json;
    };
    const std::vector<Case> cases = {
        {"at the limits", JsonUtility::ToJson(limits)},
        // A million level entries, most of them as the shortest text that
        // holds one.
        {"beyond them",
         [&] {
             std::string json = JsonUtility::ToJson(beyond);
             std::string more;
             for (int i = SavedData::kLevelEntries; i < 1000000; ++i) more += ",{}";
             json.insert(json.find(']', json.find("\"_CompleteLevels\":[")), more);
             return json;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteEncryptedJson(c.json);
        ASSERT_LE(fs::file_size(saveFile()), SaveText::kLargestFile);
        ASSERT_TRUE(save->RetrieveData());
        EXPECT_EQ(save->_SavedData, limits);
        ASSERT_TRUE(save->SaveData());
        EXPECT_LE(fs::file_size(saveFile()), SaveText::kLargestFile);
        save->_SavedData = SavedData{};
        ASSERT_TRUE(save->RetrieveData());
        EXPECT_EQ(save->_SavedData, limits);
    }
}

TEST_F(SaveFileTest, ARecordTooLargeToReadBackIsNotWritten) {
    GameSaveHelper* save = CreateSaveComponent();
    const std::string before = ReadSaveText();
    save->_SavedData._CompleteLevels.resize(40000);
    errors_->Clear();
    EXPECT_FALSE(save->SaveData());
    EXPECT_EQ(ReadSaveText(), before);
    ASSERT_EQ(errors_->errors().size(), 1u);
    EXPECT_NE(errors_->errors()[0].find("more than a save file may hold"), std::string::npos);
    EXPECT_FALSE(Application::unsavedDataReason().empty());
}

TEST_F(SaveFileTest, MissingOrDamagedCipherSettingsAreAnInstallErrorThatLeavesTheSaveAlone) {
    GameSaveHelper* first = CreateSaveComponent();
    first->_SavedData._LevelsCompleted = 6;
    ASSERT_TRUE(first->SaveData());
    const std::string progress = ReadSaveText();
    struct Case {
        const char* name;
        std::optional<std::string> settings;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"missing", std::nullopt, "are missing"},
        {"not JSON", "{key: 1}", "are damaged"},
        {"nested too deep", std::string(100000, '[') + std::string(100000, ']'), "are damaged"},
        {"short key", R"({"key":"short","iv":"pPwWqdLyv5ojbG6D"})", "32-character key"},
        {"vector beyond ASCII",
         R"({"key":"ESBoO2m4S5hb3TjR5nSGD5TR7U92ePTC","iv":"pPwWqdLyv5ojbGé"})",
         "32-character key"},
    };
    const fs::path assets = folder_ / "assets";
    ApplicationOptions options;
    options.dataDir = folder_.string();
    options.assetsDir = assets.string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(assets);
        fs::create_directories(assets / "resources");
        if (c.settings) {
            std::ofstream(assets / "resources" / "SaveCipher.json") << *c.settings;
        }
        Runtime::Reset();
        ASSERT_TRUE(Application::Initialize(options));
        EncryptorClass::_Key.clear();
        EncryptorClass::_IV.clear();
        errors_->Clear();

        // What the program checks before it touches the data folder.
        EXPECT_FALSE(EncryptorClass::LoadSettings());
        ASSERT_EQ(errors_->errors().size(), 1u);
        EXPECT_NE(errors_->errors()[0].find(c.says), std::string::npos) << errors_->errors()[0];
        EXPECT_NE(errors_->errors()[0].find("install"), std::string::npos);

        // And what the game does if it gets that far all the same.
        int loads = 0;
        GameSaveHelper::OnSaveFileLoaded.Add([&] { ++loads; });
        GameSaveHelper* save = CreateSaveComponent();
        ExpectFirstRunWithSavingOff(*save, loads);
        EXPECT_NE(GameSaveHelper::savingOffNotice().find("install"), std::string::npos);
        EXPECT_EQ(ReadSaveText(), progress);
        EXPECT_TRUE(KeptAsideIn(folder_).empty());
    }
    EncryptorClass::_Key.clear();
    EncryptorClass::_IV.clear();
}

TEST_F(SaveFileTest, ASaveMadeWithOtherValidSettingsIsKeptAsideAndThenReplaced) {
    GameSaveHelper* first = CreateSaveComponent();
    first->_SavedData._LevelsCompleted = 6;
    ASSERT_TRUE(first->SaveData());
    const std::string progress = ReadSaveText();
    const std::string key = EncryptorClass::_Key;
    EncryptorClass::_Key = "another key of thirty-two chars!";
    Runtime::Reset();
    int loads = 0;
    GameSaveHelper::OnSaveFileLoaded.Add([&] { ++loads; });
    GameSaveHelper* save = CreateSaveComponent();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(save->_SavedData._LevelsCompleted, 0);
    EXPECT_FALSE(GameSaveHelper::savingOff());
    ASSERT_EQ(KeptAsideIn(folder_).size(), 1u);
    EXPECT_EQ(AtomicFile::Read(KeptAsideIn(folder_).front()).value_or(""), progress);
    EXPECT_TRUE(save->SaveData());
    EXPECT_NE(ReadSaveText(), progress);
    EncryptorClass::_Key = key;
}

TEST_F(SaveFileTest, TheLogSaysHowMuchWasSavedAndReadButNeverWhat) {
    GameSaveHelper* save = CreateSaveComponent();
    const auto everything = std::make_shared<LogCapture>(LogType::Log);
    Debug::SetLogHandler(everything);
    save->_SavedData._CurrentLevel = 7;
    ASSERT_TRUE(save->SaveData());
    ASSERT_TRUE(save->RetrieveData());
    const std::string encrypted = ReadSaveText();
    ASSERT_FALSE(encrypted.empty());
    int saveLines = 0;
    for (const auto& line : everything->lines()) {
        SCOPED_TRACE(line.message);
        EXPECT_EQ(line.message.find("_CurrentLevel"), std::string::npos);
        EXPECT_EQ(line.message.find(encrypted.substr(0, 24)), std::string::npos);
        for (const char* label : {"Original:", "Encrypted:", "Decrypted:"}) {
            if (line.message.rfind(label, 0) == 0) ++saveLines;
        }
    }
    EXPECT_EQ(saveLines, 4) << "one line each for the text, the written and the read file, "
                               "and the decrypted text";
}

TEST_F(SaveFileTest, InterruptedSaveLeavesThePreviousFileIntact) {
    GameSaveHelper* save = CreateSaveComponent();
    const std::string before = ReadSaveText();
    save->_SavedData._LevelsCompleted = 9;
    {
        // A full disk makes the write fail before anything is renamed.
        ScopedFileSizeLimit full(16);
        EXPECT_FALSE(save->SaveData());
    }
    EXPECT_EQ(ReadSaveText(), before);
    EXPECT_EQ(errors_->errors().size(), 1u);
    EXPECT_NE(Application::unsavedDataReason().find("PlayerData.save"), std::string::npos);
}

TEST_F(SaveFileTest, MaintenanceSwitchesSaveAndDeleteOnTheNextFrame) {
    GameSaveHelper* save = CreateSaveComponent();
    save->_SavedData._LevelsCompleted = 5;
    save->_SaveData = true;
    PlayerLoop::RunFrame();
    EXPECT_NE(DecryptSaveFile().find(R"("_LevelsCompleted":5)"), std::string::npos);
    EXPECT_FALSE(save->_SaveData);

    save->_DeleteDataFile = true;
    PlayerLoop::RunFrame();
    EXPECT_FALSE(fs::exists(saveFile()));
    EXPECT_EQ(save->_SavedData._LevelsCompleted, 5);
}

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

TEST_F(SaveFileTest, OpensslCommandLineDecryptsTheSaveFile) {
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "the openssl command is not installed";
    }
    GameSaveHelper* save = CreateSaveComponent();
    save->_SavedData._LevelsCompleted = 2;
    ASSERT_TRUE(save->SaveData());
    const std::string command = "openssl enc -d -aes-256-cbc -base64 -A -K " +
                                Hex(EncryptorClass::_Key) + " -iv " + Hex(EncryptorClass::_IV) +
                                " -in '" + saveFile().string() + "'";
    std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), &pclose);
    ASSERT_NE(pipe, nullptr);
    std::string plain;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof(buffer), pipe.get()))
        plain.append(buffer, n);
    EXPECT_EQ(plain, JsonUtility::ToJson(save->_SavedData));
    EXPECT_TRUE(plain.starts_with(
        R"({"_RemoveAdsBought":false,"_InGameCurrency":0,"_LevelsCompleted":2,)"));
}

TEST(SaveCipher, Base64IsStrict) {
    struct Case {
        const char* text;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"TWFu", true},  {"TWE=", true},   {"TQ==", true},    {"TQ=", false}, {"T===", false},
        {"TW=u", false}, {"TW Fu", false}, {"TWFu\n", false}, {"", false},    {"TQ==TWFu", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EncryptorClass::FromBase64(c.text).has_value(), c.valid);
    }
    EXPECT_EQ(EncryptorClass::FromBase64("TWFu").value(), "Man");
    EXPECT_EQ(EncryptorClass::ToBase64("Ma"), "TWE=");
}

TEST(SaveCipher, EachNonAsciiCharacterIsStoredAsOneQuestionMark) {
    struct Case {
        const char* name;
        std::string text;
        std::string stored;
    };
    const std::vector<Case> cases = {
        {"two bytes", "caf\xc3\xa9", "caf?"},
        {"three bytes", "\xe2\x82\xac 5", "? 5"},
        {"four bytes",
         "a\xf0\x9f\x98\x80"
         "b",
         "a?b"},
        {"stray continuation bytes",
         "a\x80\x80"
         "b",
         "a??b"},
        {"lead byte cut short", "a\xe2\x82", "a??"},
        {"lead byte before ASCII", "\xc3(", "?("},
        {"bytes that start nothing", "\xff\xc0\xf5", "???"},
        {"ASCII only", "plain {\"x\":1}", "plain {\"x\":1}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncryptorClass::ToAscii(c.text), c.stored);
        EXPECT_EQ(EncryptorClass::Decrypt(EncryptorClass::Encrypt(c.text).value()).value(),
                  c.stored);
    }
}

}  // namespace
