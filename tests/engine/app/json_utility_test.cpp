#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/app/json_utility.h"

using namespace engine;

namespace {

enum class BallShape { Sphere = 0, Cube = 1, Star = 2 };

struct LevelData {
    int _Stars = 0;
    bool _Unlocked = false;
    template <class V>
    void Fields(V& v) {
        v("_Stars", _Stars);
        v("_Unlocked", _Unlocked);
    }
    bool operator==(const LevelData&) const = default;
};

// Defaults that differ from the zero values show whether reading resets a
// missing field or keeps the default.
struct Progress {
    int _Level = 1;
    std::int64_t _PlayTime = 0;
    float _Volume = 0.5f;
    double _Ratio = 0.0;
    bool _NoAds = false;
    std::string _Name = "player";
    BallShape _Shape = BallShape::Sphere;
    LevelData _Current{2, true};
    std::vector<LevelData> _Levels;
    std::vector<int> _Coins;
    std::vector<std::string> _Tags;
    std::vector<bool> _Flags;
    std::vector<std::vector<int>> _Grid;
    // Not a field: never written, never read.
    int cache = 7;

    template <class V>
    void Fields(V& v) {
        v("_Level", _Level);
        v("_PlayTime", _PlayTime);
        v("_Volume", _Volume);
        v("_Ratio", _Ratio);
        v("_NoAds", _NoAds);
        v("_Name", _Name);
        v("_Shape", _Shape);
        v("_Current", _Current);
        v("_Levels", _Levels);
        v("_Coins", _Coins);
        v("_Tags", _Tags);
        v("_Flags", _Flags);
        v("_Grid", _Grid);
    }
    bool operator==(const Progress&) const = default;
};

struct FloatBox {
    float _Value = 0.0f;
    template <class V>
    void Fields(V& v) {
        v("_Value", _Value);
    }
};

struct WideNumbers {
    std::int64_t _Signed = 0;
    std::uint64_t _Unsigned = 0;
    double _Double = 0.0;
    template <class V>
    void Fields(V& v) {
        v("_Signed", _Signed);
        v("_Unsigned", _Unsigned);
        v("_Double", _Double);
    }
    bool operator==(const WideNumbers&) const = default;
};

const char* const kDefaultProgressJson =
    R"({"_Level":1,"_PlayTime":0,"_Volume":0.5,"_Ratio":0.0,"_NoAds":false,"_Name":"player",)"
    R"("_Shape":0,"_Current":{"_Stars":2,"_Unlocked":true},"_Levels":[],"_Coins":[],"_Tags":[],)"
    R"("_Flags":[],"_Grid":[]})";

TEST(JsonUtilityWrite, RecordsAreWrittenCompactInDeclarationOrder) {
    struct Case {
        const char* what;
        std::function<void(Progress&)> change;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"defaults, in declaration order", [](Progress&) {}, kDefaultProgressJson},
        {"ints stay ints", [](Progress& p) { p._Level = 3; }, R"("_Level":3,)"},
        {"a whole double keeps its point", [](Progress& p) { p._Ratio = 2.0; }, R"("_Ratio":2.0)"},
        {"a float in its shortest form", [](Progress& p) { p._Volume = 0.1f; },
         R"("_Volume":0.1,)"},
        {"a third as a float, not as a double", [](Progress& p) { p._Volume = 1.0f / 3.0f; },
         R"("_Volume":0.33333334,)"},
        {"a 64-bit integer beyond a double's precision",
         [](Progress& p) { p._PlayTime = 9007199254740993; }, R"("_PlayTime":9007199254740993,)"},
        {"booleans as true/false", [](Progress& p) { p._NoAds = true; }, R"("_NoAds":true,)"},
        {"enumerations as integers", [](Progress& p) { p._Shape = BallShape::Star; },
         R"("_Shape":2,)"},
        {"strings escaped", [](Progress& p) { p._Name = "say \"hi\"\n\\"; },
         R"("_Name":"say \"hi\"\n\\",)"},
        {"text beyond ASCII kept as UTF-8", [](Progress& p) { p._Name = "caf\xc3\xa9"; },
         "\"_Name\":\"caf\xc3\xa9\","},
        {"lists of records in order",
         [](Progress& p) {
             p._Levels = {{3, true}, {0, false}};
         },
         R"("_Levels":[{"_Stars":3,"_Unlocked":true},{"_Stars":0,"_Unlocked":false}],)"},
        {"lists of plain values",
         [](Progress& p) {
             p._Coins = {5, -1};
             p._Tags = {"a", ""};
             p._Flags = {true, false};
         },
         R"("_Coins":[5,-1],"_Tags":["a",""],"_Flags":[true,false],)"},
        {"lists of lists",
         [](Progress& p) {
             p._Grid = {{1, 2}, {}};
         },
         R"("_Grid":[[1,2],[]])"},
    };
    for (const Case& c : cases) {
        Progress progress;
        c.change(progress);
        const std::string json = JsonUtility::ToJson(progress);
        EXPECT_NE(json.find(c.expected), std::string::npos)
            << c.what << "\n  written: " << json << "\n  expected to contain: " << c.expected;
    }
}

TEST(JsonUtilityWrite, PrettyTextReadsBackTheSame) {
    Progress progress;
    progress._Levels = {{1, true}};
    const std::string pretty = JsonUtility::ToJson(progress, true);
    EXPECT_NE(pretty.find('\n'), std::string::npos);
    const std::optional<Progress> read = JsonUtility::FromJson<Progress>(pretty);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, progress);
}

TEST(JsonUtilityRead, FieldsFollowTheTextAndMissingOnesGetTheirZeroValue) {
    struct Case {
        const char* what;
        std::string json;
        std::function<void(Progress&)> expected;
    };
    // Expectations start from a record whose every field is at its zero value.
    const std::vector<Case> cases = {
        {"an empty object zeroes every field, defaults included", "{}", [](Progress&) {}},
        {"present fields are read, missing ones zeroed",
         R"({"_Level":4,"_Name":"ann","_Flags":[false,true]})",
         [](Progress& p) {
             p._Level = 4;
             p._Name = "ann";
             p._Flags = {false, true};
         }},
        {"unknown keys are ignored", R"({"_Level":2,"_Bogus":[1,{"x":null}],"cache":99})",
         [](Progress& p) { p._Level = 2; }},
        {"a nested record with a missing field", R"({"_Current":{"_Unlocked":true}})",
         [](Progress& p) {
             p._Current = {0, true};
         }},
        {"list elements with missing fields", R"({"_Levels":[{"_Stars":3},{}]})",
         [](Progress& p) {
             p._Levels = {{3, false}, {0, false}};
         }},
        {"integers read into floats and doubles", R"({"_Volume":1,"_Ratio":-2})",
         [](Progress& p) {
             p._Volume = 1.0f;
             p._Ratio = -2.0;
         }},
        {"null reads into a float as NaN", R"({"_Volume":null})",
         [](Progress& p) { p._Volume = std::numeric_limits<float>::quiet_NaN(); }},
        {"enumerations from integers", R"({"_Shape":1})",
         [](Progress& p) { p._Shape = BallShape::Cube; }},
        {"the last of two equal keys wins", R"({"_Level":1,"_Level":5})",
         [](Progress& p) { p._Level = 5; }},
    };
    for (const Case& c : cases) {
        Progress expected;
        json_detail::Zero(expected);
        c.expected(expected);
        Progress read;
        read._Levels = {{9, true}};
        read._Coins = {1, 2, 3};
        read.cache = 42;
        std::string error;
        ASSERT_TRUE(JsonUtility::FromJsonOverwrite(c.json, read, &error))
            << c.what << ": " << error;
        EXPECT_EQ(JsonUtility::ToJson(read), JsonUtility::ToJson(expected)) << c.what;
        EXPECT_EQ(read.cache, 42) << c.what << ": a member that is not a field was touched";
    }
}

TEST(JsonUtilityRead, TextOfTheWrongShapeFailsAndLeavesTheRecordAlone) {
    struct Case {
        std::string json;
        // Part of the error text: where the problem is, or what it is.
        std::string errorMentions;
    };
    const std::vector<Case> cases = {
        {R"({"_Level":"3"})", "_Level"},
        {R"({"_Level":1.5})", "_Level"},
        {R"({"_Level":3000000000})", "_Level"},
        {R"({"_Level":true})", "_Level"},
        {R"({"_NoAds":1})", "_NoAds"},
        {R"({"_Name":null})", "_Name"},
        {R"({"_Name":5})", "_Name"},
        {R"({"_Volume":"loud"})", "_Volume"},
        {R"({"_Volume":1e39})", "_Volume"},
        {R"({"_Shape":"Star"})", "_Shape"},
        {R"({"_Current":[]})", "_Current"},
        {R"({"_Coins":{}})", "_Coins"},
        {R"({"_Coins":[1,"2"]})", "_Coins[1]"},
        {R"({"_Levels":[{"_Stars":1},{"_Stars":true}]})", "_Levels[1]._Stars"},
        {R"({"_Grid":[[1],[2,null]]})", "_Grid[1][1]"},
        {"[1,2]", "expected an object"},
        {"\"text\"", "expected an object"},
        {"null", "expected an object"},
        {"", "not valid JSON"},
        {R"({"_Level":)", "not valid JSON"},
        {R"({"_Level":1} trailing)", "not valid JSON"},
        {"{\"_Name\":\"\xff\"}", "not valid JSON"},
    };
    for (const Case& c : cases) {
        Progress record;
        record._Level = 8;
        record._Levels = {{1, true}};
        const std::string before = JsonUtility::ToJson(record);
        std::string error;
        EXPECT_FALSE(JsonUtility::FromJsonOverwrite(c.json, record, &error)) << c.json;
        EXPECT_EQ(JsonUtility::ToJson(record), before) << c.json << ": the record changed";
        EXPECT_NE(error.find(c.errorMentions), std::string::npos)
            << c.json << ": error \"" << error << "\" does not mention " << c.errorMentions;
        EXPECT_FALSE(JsonUtility::FromJson<Progress>(c.json).has_value()) << c.json;
    }
}

std::string Nested(std::size_t depth, const std::string& inner) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += "{\"a\":";
    text += inner;
    text.append(depth, '}');
    return text;
}

TEST(JsonReaderParse, NestingDeeperThanTheLimitIsDamagedText) {
    struct Case {
        const char* name;
        std::string text;
        bool parses;
    };
    const std::vector<Case> cases = {
        {"objects at the limit", Nested(JsonReader::kMaxDepth - 1, "{}"), true},
        {"objects one deeper", Nested(JsonReader::kMaxDepth, "{}"), false},
        {"arrays at the limit",
         std::string(JsonReader::kMaxDepth, '[') + std::string(JsonReader::kMaxDepth, ']'), true},
        {"arrays one deeper",
         std::string(JsonReader::kMaxDepth + 1, '[') + std::string(JsonReader::kMaxDepth + 1, ']'),
         false},
        // Far past any stack: the text is refused before it is built.
        {"a hundred thousand arrays", std::string(100000, '[') + std::string(100000, ']'), false},
        {"a hundred thousand open objects", Nested(100000, ""), false},
        {"brackets inside strings do not count",
         "[\"" + std::string(1000, '[') + "\"," + "{\"{[\":\"]}\"}]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JsonReader reader;
        EXPECT_EQ(reader.Parse(c.text), c.parses);
        if (!c.parses) {
            EXPECT_NE(reader.error().find("not valid JSON"), std::string::npos) << reader.error();
        }
    }
    JsonReader reader;
    EXPECT_FALSE(reader.Parse(Nested(100000, "1")));
    EXPECT_NE(reader.error().find("nested deeper than 64"), std::string::npos) << reader.error();
    LevelData level;
    EXPECT_FALSE(JsonUtility::FromJsonOverwrite(Nested(100000, "1"), level));
}

TEST(JsonReaderParse, ObjectsWithManyKeysReadInDocumentOrderAndALaterKeyWins) {
    // A hundred thousand keys took minutes when each was searched for before
    // it was added; reading is linear now.
    constexpr std::size_t kKeys = 100000;
    std::string text = "{";
    for (std::size_t i = 0; i < kKeys; ++i) {
        text += "\"k" + std::to_string(kKeys - i) + "\":" + std::to_string(i) + ",";
    }
    text += R"("_Stars":1,"k1":-1,"_Stars":3,"_Unlocked":true})";
    JsonReader reader;
    ASSERT_TRUE(reader.Parse(text)) << reader.error();
    ASSERT_EQ(reader.size(), kKeys + 2);
    EXPECT_EQ(reader.MemberKey(0), "k100000");
    EXPECT_EQ(reader.MemberKey(kKeys - 1), "k1");
    ASSERT_TRUE(reader.EnterMember(kKeys - 1));
    EXPECT_EQ(reader.Int64(), -1);
    reader.Leave();
    EXPECT_EQ(reader.MemberKey(kKeys), "_Stars");
    EXPECT_FALSE(reader.EnterMember(kKeys + 2));
    EXPECT_EQ(JsonUtility::FromJson<LevelData>(text), (LevelData{3, true}));
}

TEST(JsonUtilityRoundTrip, EveryFiniteFloatReadsBackBitForBit) {
    std::mt19937 random(20240611);
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 0.1f,
                                 0.2f,
                                 1.0f / 3.0f,
                                 16777217.0f,
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::lowest()};
    while (values.size() < 100000) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(value)) values.push_back(value);
    }
    for (float value : values) {
        FloatBox box{value};
        const std::string json = JsonUtility::ToJson(box);
        const std::optional<FloatBox> read = JsonUtility::FromJson<FloatBox>(json);
        ASSERT_TRUE(read.has_value()) << json;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(read->_Value), std::bit_cast<std::uint32_t>(value))
            << json;
    }
}

TEST(JsonUtilityRoundTrip, WideNumbersKeepEveryDigit) {
    const std::vector<WideNumbers> cases = {
        {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::uint64_t>::max(), 0.1},
        {std::numeric_limits<std::int64_t>::max(), 0, -1e300},
        {-1, 18446744073709551557u, 5e-324},
    };
    for (const WideNumbers& numbers : cases) {
        const std::string json = JsonUtility::ToJson(numbers);
        const std::optional<WideNumbers> read = JsonUtility::FromJson<WideNumbers>(json);
        ASSERT_TRUE(read.has_value()) << json;
        EXPECT_EQ(*read, numbers) << json;
    }
    EXPECT_FALSE(JsonUtility::FromJson<WideNumbers>(R"({"_Unsigned":-1})").has_value());
    EXPECT_FALSE(
        JsonUtility::FromJson<WideNumbers>(R"({"_Signed":9223372036854775808})").has_value());
}

TEST(JsonUtilityRoundTrip, AFullRecordSurvivesWritingAndReading) {
    Progress progress;
    progress._Level = 17;
    progress._PlayTime = -5;
    progress._Volume = 0.7f;
    progress._Ratio = 0.8125;
    progress._NoAds = true;
    progress._Name = "tab\there";
    progress._Shape = BallShape::Cube;
    progress._Current = {1, false};
    progress._Levels = {{3, true}, {2, true}, {0, false}};
    progress._Coins = {10, 20};
    progress._Tags = {"x"};
    progress._Flags = {true};
    progress._Grid = {{1}, {2, 3}};
    const std::optional<Progress> read =
        JsonUtility::FromJson<Progress>(JsonUtility::ToJson(progress));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, progress);
}

}  // namespace
