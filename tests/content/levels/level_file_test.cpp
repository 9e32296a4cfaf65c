// Reading level files: a good file gives every field, and every kind of bad
// file gives one line naming the file, the line and what is wrong.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "content/levels/level_builder.h"
#include "content/levels/level_check.h"
#include "content/levels/level_file.h"
#include "content/levels/level_folder.h"
#include "content/levels/level_regions.h"
#include "tests/support/test_folder.h"

using namespace engine;

namespace {

// `count` coins, all on the first cell.
std::string Coins(int count) {
    std::string coins;
    for (int i = 0; i < count; ++i) coins += (i == 0 ? "[1, 1]" : ", [1, 1]");
    return "  \"coins\": [" + coins + "],";
}

std::string Camera(const std::string& position, const std::string& rotation) {
    return "  \"camera\": {\"position\": [" + position + "], \"rotation\": [" + rotation + "]}";
}

// Line numbers in the cases below refer to this text.
const std::vector<std::string> kGoodLines = {
    "{",                                                                   // 1
    "  \"number\": 3,",                                                    // 2
    "  \"name\": \"Test\",",                                               // 3
    "  \"product\": \"Test Tile\",",                                       // 4
    "  \"flags\": {\"bonus\": true, \"custom_design\": false},",           // 5
    "  \"palette\": {\"r\": \"red\", \"b\": \"blue\"},",                   // 6
    "  \"picture\": [",                                                    // 7
    "    \"rrbb\",",                                                       // 8
    "    \"rrbb\",",                                                       // 9
    "    \"bbbb\"",                                                        // 10
    "  ],",                                                                // 11
    "  \"coins\": [[1, 1], [4, 3]],",                                      // 12
    "  \"theme\": \"mint\",",                                              // 13
    "  \"camera\": {\"position\": [0, 4, -3], \"rotation\": [55, 0, 0]}",  // 14
    "}"};                                                                  // 15

// The good text with some lines replaced (1-based line number to text).
std::string Text(const std::map<int, std::string>& changes = {}) {
    std::string text;
    for (std::size_t i = 0; i < kGoodLines.size(); ++i) {
        const auto change = changes.find(static_cast<int>(i) + 1);
        text += (change != changes.end() ? change->second : kGoodLines[i]) + "\n";
    }
    return text;
}

TEST(LevelFile, AGoodFileGivesEveryField) {
    const LevelFile::Result read = LevelFile::Parse(Text(), "03_test.json");
    ASSERT_TRUE(read.level) << read.error;
    const LevelData& level = *read.level;
    EXPECT_EQ(level.number, 3);
    EXPECT_EQ(level.name, "Test");
    EXPECT_EQ(level.product, "Test Tile");
    EXPECT_TRUE(level.bonus);
    EXPECT_FALSE(level.special || level.customDesign || level.liquid);
    ASSERT_EQ(level.palette.size(), 2u);
    // In file order: the colour wheel shows them so.
    EXPECT_EQ(level.palette[0].symbol, 'r');
    EXPECT_EQ(level.palette[0].colourName, "red");
    EXPECT_EQ(level.palette[1].colourName, "blue");
    EXPECT_EQ(level.columns(), 4);
    EXPECT_EQ(level.rows(), 3);
    ASSERT_EQ(level.coins.size(), 2u);
    EXPECT_EQ(level.coins[1].column, 3);
    EXPECT_EQ(level.coins[1].row, 2);
    EXPECT_EQ(level.theme, "mint");
    ASSERT_TRUE(level.camera);
    EXPECT_FLOAT_EQ(level.camera->position.z, -3.0f);
    EXPECT_FLOAT_EQ(level.camera->rotation.x, 55.0f);
}

TEST(LevelFile, OptionalFieldsMayBeLeftOut) {
    const LevelFile::Result read =
        LevelFile::Parse(Text({{5, ""}, {12, ""}, {13, ""}, {11, "  ]"}, {14, ""}}), "a.json");
    ASSERT_TRUE(read.level) << read.error;
    EXPECT_FALSE(read.level->bonus);
    EXPECT_TRUE(read.level->coins.empty());
    EXPECT_EQ(read.level->theme, "blue");
    EXPECT_FALSE(read.level->camera);
    EXPECT_FLOAT_EQ(read.level->cellSize, 0.25f);
}

struct BadFile {
    const char* name;
    std::map<int, std::string> changes;
    std::string message;
};

class BadLevelFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadLevelFiles, GiveOneLineWithFileLineAndReason) {
    const BadFile& c = GetParam();
    const LevelFile::Result read = LevelFile::Parse(Text(c.changes), "bad.json");
    EXPECT_FALSE(read.level);
    EXPECT_EQ(read.error.find('\n'), std::string::npos) << read.error;
    // A bad JSON message ends with the JSON reader's own words.
    EXPECT_EQ(read.error.substr(0, c.message.size()), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadLevelFiles,
    ::testing::Values(
        BadFile{"BadJson", {{3, "  \"name\": ,"}}, "bad.json:3: bad JSON: syntax error"},
        BadFile{"NotAnObject", {{1, "["}, {15, "]"}}, "bad.json:"},
        BadFile{"MissingField", {{4, ""}}, "bad.json:1: missing field 'product'"},
        BadFile{
            "UnknownField", {{13, "  \"colours\": 2,"}}, "bad.json:13: unknown field 'colours'"},
        BadFile{"NumberOfWrongType",
                {{2, "  \"number\": \"three\","}},
                "bad.json:2: field 'number' must be a whole number, not a string"},
        BadFile{"NumberBelowOne",
                {{2, "  \"number\": 0,"}},
                "bad.json:2: field 'number' must be from 1 to 9999"},
        BadFile{"NameOfWrongType",
                {{3, "  \"name\": 7,"}},
                "bad.json:3: field 'name' must be a text, not a whole number"},
        BadFile{"FlagOfWrongType",
                {{5, "  \"flags\": {\"bonus\": \"yes\"},"}},
                "bad.json:5: field 'flags.bonus' must be true or false, not a string"},
        BadFile{"UnknownFlag",
                {{5, "  \"flags\": {\"secret\": true},"}},
                "bad.json:5: unknown flag 'secret'"},
        BadFile{"UnknownColourName",
                {{6, "  \"palette\": {\"r\": \"crimson\", \"b\": \"blue\"},"}},
                "bad.json:6: unknown colour 'crimson' (red, orange, yellow"},
        BadFile{"PaletteKeyTooLong",
                {{6, "  \"palette\": {\"rr\": \"red\", \"b\": \"blue\"},"}},
                "bad.json:6: palette key 'rr' must be one character other than '.'"},
        BadFile{"ColourTwice",
                {{6, "  \"palette\": {\"r\": \"red\", \"b\": \"red\"},"}},
                "bad.json:6: colour 'red' is given twice in the palette"},
        BadFile{"PaletteColourUnused",
                {{6, "  \"palette\": {\"r\": \"red\", \"b\": \"blue\", \"g\": \"green\"},"}},
                "bad.json:6: palette colour 'g' (green) is not used in the picture"},
        BadFile{"UnknownColourCharacter",
                {{9, "    \"rrzb\","}},
                "bad.json:9: picture row 2: unknown colour character 'z' at column 3"},
        BadFile{"RaggedRows",
                {{10, "    \"bbb\""}},
                "bad.json:10: picture row 3: has 3 cells, row 1 has 4 (ragged rows)"},
        BadFile{"RowOfWrongType",
                {{9, "    42,"}},
                "bad.json:9: picture row 2: must be a text, not a whole number"},
        BadFile{"EmptyPicture",
                {{8, ""}, {9, ""}, {10, ""}},
                "bad.json:7: empty picture: it needs at least one row"},
        BadFile{"PictureOfDotsOnly",
                {{6, "  \"palette\": {},"},
                 {8, "    \"....\","},
                 {9, "    \"....\","},
                 {10, "    \"....\""}},
                "bad.json:6: palette is empty"},
        BadFile{"RegionTooSmallForABall",
                {{13, "  \"cell_size\": 0.12,"}, {8, "    \"rbbb\","}, {9, "    \"bbbb\","}},
                "bad.json:8: picture row 1: region of 'r' at column 1 is too small to hold a ball"},
        BadFile{"CellSizeOutOfRange",
                {{13, "  \"cell_size\": 2,"}},
                "bad.json:13: field 'cell_size' must be between 0.1 and 0.6 (metres)"},
        BadFile{"CoinOffThePicture",
                {{12, "  \"coins\": [[9, 1]],"}},
                "bad.json:12: coin at column 9, row 1 is not on a cell of the picture"},
        BadFile{"CoinFarOff",
                {{12, "  \"coins\": [[-2147483648, 1]],"}},
                "bad.json:12: coin at column -2147483648, row 1 is not on a cell of the picture"},
        BadFile{"NumberTooLarge",
                {{2, "  \"number\": 99999999999,"}},
                "bad.json:2: field 'number' must be from 1 to 9999"},
        BadFile{"RowTooLong",
                {{8, "    \"" + std::string(49, 'r') + "\","}},
                "bad.json:8: picture row 1: has 49 cells, at most 48 are allowed"},
        BadFile{"CoinNotAPair",
                {{12, "  \"coins\": [[1]],"}},
                "bad.json:12: each coin must be a [column, row] pair of whole numbers"},
        BadFile{
            "UnknownTheme", {{13, "  \"theme\": \"gold\","}}, "bad.json:13: unknown theme 'gold'"},
        BadFile{"CameraVectorOfWrongType",
                {{14, "  \"camera\": {\"position\": [0, 4], \"rotation\": [55, 0, 0]}"}},
                "bad.json:14: field 'camera.position' must be an array of three numbers, not an "
                "array"},
        // Numbers no double holds are faults of the text, not of the reader;
        // those a double holds but a float does not are out of range.
        BadFile{"CellSizeBeyondADouble",
                {{13, "  \"cell_size\": 1e400,"}},
                "bad.json:13: bad JSON: number overflow parsing '1e400'"},
        BadFile{"NumberOfFourHundredDigits",
                {{2, "  \"number\": " + std::string(400, '9') + ","}},
                "bad.json:2: bad JSON: number overflow parsing '999"},
        BadFile{"CellSizeBeyondAFloat",
                {{13, "  \"cell_size\": 1e300,"}},
                "bad.json:13: field 'cell_size' must be between 0.1 and 0.6 (metres)"},
        BadFile{"CameraBeyondAFloat",
                {{14, "  \"camera\": {\"position\": [0, 1e39, -3], \"rotation\": [55, 0, 0]}"}},
                "bad.json:14: field 'camera.position' must be an array of three numbers"},
        // The key holds a line break; the message stays one line. (A key
        // written with escapes is not found in the text, so the line given
        // is the first.)
        BadFile{"KeyWithANewline",
                {{3, "  \"\\name\": \"Test\","}},
                "bad.json:1: unknown field '?ame'"},
        // A level nobody can finish is refused: liquid levels have no fill
        // yet, and a camera must show the whole picture from above.
        BadFile{"LiquidBeforeLiquidLevels",
                {{5, "  \"flags\": {\"bonus\": true, \"liquid\": true},"}},
                "bad.json:5: flag 'liquid' cannot be true: liquid levels are not in the game yet"},
        BadFile{"TooManyCoins",
                {{12, Coins(51)}},
                "bad.json:12: the level has 51 coins, at most 50 are allowed"},
        BadFile{"CameraFarBeyondTheLevel",
                {{14, Camera("1e30, 1e30, 1e30", "55, 0, 0")}},
                "bad.json:14: field 'camera.position' must be within 1000 metres of the level"},
        BadFile{"CameraAllZeros",
                {{14, Camera("0, 0, 0", "0, 0, 0")}},
                "bad.json:14: field 'camera' must look down on the mould from above it"},
        BadFile{"CameraLookingAway",
                {{14, Camera("0, 4, -3", "-55, 0, 0")}},
                "bad.json:14: field 'camera' does not show the picture's top left corner on a "
                "portrait screen"},
        BadFile{"CameraCuttingOffASide",
                {{14, Camera("0.6, 1.5, -1", "55, 0, 0")}},
                "bad.json:14: field 'camera' does not show the picture's top left corner"},
        BadFile{"CameraTooFarToPlay",
                {{14, Camera("0, 400, -300", "55, 0, 0")}},
                "bad.json:14: field 'camera' is too far: the picture takes less than a tenth of "
                "the screen"},
        BadFile{"CameraTurnedBeyondATurn",
                {{14, Camera("0, 4, -3", "1e30, 0, 0")}},
                "bad.json:14: field 'camera.rotation' must be angles from -360 to 360 degrees"},
        BadFile{"NestedTooDeep",
                {{12, "  \"coins\": " + std::string(64, '[') + std::string(64, ']') + ","}},
                "bad.json:12: bad JSON: nested deeper than 64 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file from --assets may be anything; a huge one is refused with one line
// before it is read.
TEST(LevelFile, AFileOverAMebibyteIsRefusedUnread) {
    const std::filesystem::path folder = FreshTestFolder("level-size");
    const std::filesystem::path file = folder / "01_huge.json";
    {
        std::ofstream out(file, std::ios::binary);
        out << Text();
        out << std::string(LevelFile::kLargestFile, ' ');
    }
    const LevelFile::Result read = LevelFile::Load(file);
    EXPECT_FALSE(read.level);
    EXPECT_EQ(read.error, file.string() + ":1: the file has " +
                              std::to_string(std::filesystem::file_size(file)) +
                              " bytes, more than a level file may (1048576)");
    std::filesystem::resize_file(file, LevelFile::kLargestFile);
    const LevelFile::Result atTheLimit = LevelFile::Load(file);
    EXPECT_TRUE(atTheLimit.level) << atTheLimit.error;
    std::filesystem::remove_all(folder);
}

TEST(LevelFile, FiftyCoinsAreAllowed) {
    const LevelFile::Result read = LevelFile::Parse(Text({{12, Coins(50)}}), "coins.json");
    ASSERT_TRUE(read.level) << read.error;
    EXPECT_EQ(read.level->coins.size(), 50u);
}

// Both ends of the documented range are cell sizes a file may ask for, as
// written (regions wide enough for a ball at the smallest, framed by the
// game's own camera).
TEST(LevelFile, TheCellSizesAtBothEndsOfTheRangeAreAllowed) {
    for (const char* size : {"0.1", "0.6"}) {
        SCOPED_TRACE(size);
        const LevelFile::Result read =
            LevelFile::Parse(Text({{8, "    \"rrrrbbbb\","},
                                   {9, "    \"rrrrbbbb\","},
                                   {10, "    \"rrrrbbbb\""},
                                   {13, std::string("  \"cell_size\": ") + size},
                                   {14, ""}}),
                             "cell.json");
        ASSERT_TRUE(read.level) << read.error;
        EXPECT_FLOAT_EQ(read.level->cellSize, std::stof(size));
    }
}

// The pose the game frames a picture with when the file gives none passes
// the camera's check for every shape and size of picture a file may have.
TEST(LevelFile, TheGamesOwnFramingPassesTheCameraCheck) {
    struct Shape {
        int columns;
        int rows;
        float cellSize;
    };
    for (const Shape shape : {Shape{1, 3, 0.25f}, Shape{4, 3, 0.15f}, Shape{48, 48, 0.6f},
                              Shape{48, 1, 0.6f}, Shape{1, 48, 0.6f}, Shape{20, 30, 0.25f}}) {
        SCOPED_TRACE(std::to_string(shape.columns) + "x" + std::to_string(shape.rows));
        const float width = static_cast<float>(shape.columns) * shape.cellSize;
        const float depth = static_cast<float>(shape.rows) * shape.cellSize;
        const LevelCameraPose pose = LevelBuilder::FramingPose(Vector2(width, depth));
        std::string picture;
        for (int row = 0; row < shape.rows; ++row) {
            picture += (row == 0 ? "\"" : ", \"") + std::string(shape.columns, 'r') + "\"";
        }
        const auto numbers = [](Vector3 v) {
            return std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z);
        };
        const std::string text =
            "{\"number\": 1, \"name\": \"N\", \"product\": \"P\", \"palette\": {\"r\": "
            "\"red\"}, \"picture\": [" +
            picture + "], \"cell_size\": " + std::to_string(shape.cellSize) + ", " +
            Camera(numbers(pose.position), numbers(pose.rotation)).substr(2) + "}";
        const LevelFile::Result read = LevelFile::Parse(text, "framed.json");
        EXPECT_TRUE(read.level) << read.error;
    }
}

TEST(LevelFile, AllDotsIsAnEmptyPicture) {
    const LevelFile::Result read = LevelFile::Parse(Text({{6, "  \"palette\": {\"r\": \"red\"},"},
                                                          {8, "    \"....\","},
                                                          {9, "    \"....\","},
                                                          {10, "    \"....\""},
                                                          {12, ""},
                                                          {13, ""},
                                                          {14, ""},
                                                          {11, "  ]"}}),
                                                    "dots.json");
    // The unused palette colour is found after the picture: the picture is
    // what is wrong.
    EXPECT_EQ(read.error, "dots.json:7: empty picture: every cell is '.'");
}

class LevelFolderTest : public ::testing::Test {
protected:
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder_ / name) << text;
    }
    std::filesystem::path folder_ = FreshTestFolder("levels");
};

TEST_F(LevelFolderTest, BadFilesAreLeftOutWithTheirLineAndTheOthersRead) {
    Write("01_good.json", Text({{2, "  \"number\": 2,"}}));
    Write("02_broken.json", "{\n  \"number\": 1,\n  oops\n}\n");
    Write("03_same.json", Text({{2, "  \"number\": 2,"}, {3, "  \"name\": \"Again\","}}));
    Write("04_first.json", Text({{2, "  \"number\": 1,"}}));
    Write("notes.txt", "not a level");
    const LevelFolder::Result result = LevelFolder::Load(folder_);
    ASSERT_EQ(result.levels.size(), 2u);
    // In the order of their numbers.
    EXPECT_EQ(result.levels[0].number, 1);
    EXPECT_EQ(result.levels[1].number, 2);
    ASSERT_EQ(result.errors.size(), 2u);
    EXPECT_EQ(result.errors[0].substr(0, (folder_ / "02_broken.json:3: bad JSON").string().size()),
              (folder_ / "02_broken.json:3: bad JSON").string());
    EXPECT_EQ(result.errors[1], (folder_ / "03_same.json").string() +
                                    ":2: duplicate level number 2 (also in " +
                                    (folder_ / "01_good.json").string() + ")");
}

TEST_F(LevelFolderTest, AMissingFolderIsOneError) {
    const LevelFolder::Result result = LevelFolder::Load(folder_ / "nowhere");
    EXPECT_TRUE(result.levels.empty());
    ASSERT_EQ(result.errors.size(), 1u);
}

TEST_F(LevelFolderTest, TheCheckPrintsEachLevelAndFailsOnABadFile) {
    Write("01_good.json", Text());
    Write("02_bad.json", Text({{10, "    \"bbb\""}}));
    std::ostringstream out, errors;
    EXPECT_EQ(LevelCheck::Run({folder_ / "01_good.json"}, out, errors), 0);
    // 2 x 2 red, then the blue L; the file's flags are named.
    EXPECT_EQ(out.str(),
              "level 3 \"Test\" (bonus): 2 areas, capacities 18 38, 56 balls, colours red blue\n");
    EXPECT_EQ(errors.str(), "");

    std::ostringstream out2, errors2;
    EXPECT_EQ(LevelCheck::Run({folder_ / "01_good.json", folder_ / "02_bad.json"}, out2, errors2),
              1);
    EXPECT_EQ(errors2.str(), (folder_ / "02_bad.json").string() +
                                 ":10: picture row 3: has 3 cells, row 1 has 4 (ragged rows)\n");
}

TEST_F(LevelFolderTest, NoValidLevelAtAllFailsTheCheckAndSaysSo) {
    Write("01_bad.json", "{");
    std::ostringstream out, errors;
    EXPECT_EQ(LevelCheck::Run({folder_ / "01_bad.json"}, out, errors), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(errors.str().find("01_bad.json:1: bad JSON"), std::string::npos) << errors.str();
    EXPECT_NE(errors.str().find("\nno valid level file in the given files\n"), std::string::npos)
        << errors.str();
    const LevelFolder::Result none = LevelFolder::Load(FreshTestFolder("empty-levels"));
    EXPECT_TRUE(none.levels.empty());
    EXPECT_TRUE(none.errors.empty());
}

}  // namespace

namespace {

// The documentation's complete example is a good level file.
TEST(LevelFile, TheDocumentedExampleReads) {
    std::ifstream in(std::filesystem::path(MARBLECAST_SOURCE_DIR) / "docs/LEVELS.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();
    const std::size_t start = doc.find("```json\n");
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = doc.find("```", start + 8);
    const LevelFile::Result read =
        LevelFile::Parse(doc.substr(start + 8, end - start - 8), "LEVELS.md");
    ASSERT_TRUE(read.level) << read.error;
    EXPECT_TRUE(read.level->bonus);
    EXPECT_EQ(LevelRegions::Find(*read.level).size(), 6u);
}

}  // namespace
