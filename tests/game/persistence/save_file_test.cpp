#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "game/persistence/data_strings.h"
#include "game/persistence/encryptor_class.h"
#include "game/persistence/game_save_helper.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_folder.h"

using namespace engine;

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
        errors_ = std::make_shared<LogCapture>(LogType::Error);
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

TEST_F(SaveFileTest, InterruptedSaveLeavesThePreviousFileIntact) {
    GameSaveHelper* save = CreateSaveComponent();
    const std::string before = ReadSaveText();
    // A directory where the temporary file should go makes the write fail
    // before anything is renamed.
    fs::create_directories(AtomicFile::TemporaryPathFor(saveFile()));
    save->_SavedData._LevelsCompleted = 9;

    EXPECT_FALSE(save->SaveData());
    EXPECT_EQ(ReadSaveText(), before);
    EXPECT_EQ(errors_->errors().size(), 1u);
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

TEST(SaveCipher, NonAsciiTextIsStoredAsQuestionMarks) {
    const std::string encrypted = EncryptorClass::Encrypt("caf\xc3\xa9").value();
    EXPECT_EQ(EncryptorClass::Decrypt(encrypted).value(), "caf??");
}

}  // namespace
