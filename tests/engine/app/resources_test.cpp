#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/resources.h"
#include "tests/engine/app/app_fixture.h"

using namespace engine;

namespace {

struct SdkSettings {
    bool verboseLogging = false;
    std::string sdkKey;
    template <class V>
    void Fields(V& v) {
        v("verboseLogging", verboseLogging);
        v("sdkKey", sdkKey);
    }
};

class ResourcesTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        const std::filesystem::path resources = folder() / "assets" / "resources";
        WriteFile(resources / "TrellisSettings.json", R"({"verboseLogging":true,"sdkKey":"k"})");
        WriteFile(resources / "IAPProductCatalog.txt", "catalogue text");
        WriteFile(resources / "sdk" / "TrellisSettings.json", R"({"sdkKey":"second"})");
        WriteFile(resources / "sdk" / "Broken.json", R"({"verboseLogging":"yes"})");
        WriteFile(resources / "build.cfg", "exact name");
        WriteFile(folder() / "assets" / "secret.json", "outside the resources");
        ApplicationOptions options;
        options.dataDir = (folder() / "data").string();
        options.assetsDir = (folder() / "assets").string();
        ASSERT_TRUE(Application::Initialize(options));
    }
};

TEST_F(ResourcesTest, TextResourcesAreFoundByNameAndNothingOutsideTheFolderIs) {
    struct Case {
        std::string name;
        std::optional<std::string> text;
        // The log line a request must give: none, a warning (missing) or an
        // error (not a resource name).
        std::optional<LogType> logged;
    };
    const std::vector<Case> cases = {
        {"TrellisSettings", R"({"verboseLogging":true,"sdkKey":"k"})", std::nullopt},
        {"IAPProductCatalog", "catalogue text", std::nullopt},
        {"sdk/TrellisSettings", R"({"sdkKey":"second"})", std::nullopt},
        {"build.cfg", "exact name", std::nullopt},
        {"TrellisSettings.json", R"({"verboseLogging":true,"sdkKey":"k"})", std::nullopt},
        {"Missing", std::nullopt, LogType::Warning},
        {"sdk", std::nullopt, LogType::Warning},
        {"../secret", std::nullopt, LogType::Error},
        {"sdk/../../secret", std::nullopt, LogType::Error},
        {(folder() / "assets" / "secret").string(), std::nullopt, LogType::Error},
        {"", std::nullopt, LogType::Error},
    };
    for (const Case& c : cases) {
        log().Clear();
        EXPECT_EQ(Resources::LoadText(c.name), c.text) << c.name;
        EXPECT_EQ(Resources::Exists(c.name), c.text.has_value()) << c.name;
        if (c.logged) {
            // LoadText reports a missing resource, Exists only answers; a bad
            // name is reported by both.
            ASSERT_EQ(log().lines().size(), c.logged == LogType::Error ? 2u : 1u) << c.name;
            EXPECT_EQ(log().lines()[0].type, *c.logged) << c.name;
        } else {
            EXPECT_EQ(log().lines().size(), 0u) << c.name;
        }
    }
}

TEST_F(ResourcesTest, RecordsLoadByTypeAndADamagedOneGivesOneLine) {
    const std::optional<SdkSettings> settings = Resources::Load<SdkSettings>("TrellisSettings");
    ASSERT_TRUE(settings.has_value());
    EXPECT_TRUE(settings->verboseLogging);
    EXPECT_EQ(settings->sdkKey, "k");

    EXPECT_FALSE(Resources::Load<SdkSettings>("sdk/Broken").has_value());
    ASSERT_EQ(log().lines().size(), 1u);
    EXPECT_EQ(log().lines()[0].type, LogType::Error);
    EXPECT_TRUE(log().Contains("verboseLogging"));
}

TEST_F(ResourcesTest, FindAllSearchesEveryFolderByName) {
    EXPECT_EQ(Resources::FindAll("TrellisSettings"),
              (std::vector<std::string>{"TrellisSettings", "sdk/TrellisSettings"}));
    EXPECT_EQ(Resources::FindAll("secret"), std::vector<std::string>{});
    EXPECT_EQ(Resources::FindAll("Nothing"), std::vector<std::string>{});
}

}  // namespace
