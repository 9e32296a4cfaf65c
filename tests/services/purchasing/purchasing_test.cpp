#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/runtime.h"
#include "services/purchasing/platform_services.h"
#include "services/purchasing/purchasing.h"
#include "tests/support/log_capture.h"
#include "tests/support/player_actions.h"

using namespace engine;

namespace {

constexpr const char* kNoAds = "com.marblecast.noads";
constexpr const char* kCoins = "com.marblecast.coins";

// Notes every answer of the service; none may arrive inside a request.
struct RecordingListener : StoreListener {
    std::vector<std::string> log;
    StoreController* controller = nullptr;
    ExtensionProvider* extensions = nullptr;
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
    bool insideRequest = false;

    void Note(const std::string& line) {
        EXPECT_FALSE(insideRequest) << line << " arrived inside the request";
        log.push_back(line);
    }
    void OnInitialized(StoreController& c, ExtensionProvider& e) override {
        controller = &c;
        extensions = &e;
        Note("initialized");
    }
    void OnInitializeFailed(InitializationFailureReason reason) override {
        Note(std::string("initialize failed ") + ToString(reason));
    }
    PurchaseProcessingResult ProcessPurchase(const PurchaseEvent& purchase) override {
        EXPECT_TRUE(purchase.purchasedProduct->hasReceipt);
        Note("purchased " + purchase.purchasedProduct->definition.id);
        return answer;
    }
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override {
        Note("failed " + product.definition.id + " " + ToString(reason));
    }
};

struct ListenerComponent : MonoBehaviour, RecordingListener {};

StoreConfiguration Catalogue() {
    StoreConfiguration configuration;
    configuration.AddProduct(kNoAds, ProductType::NonConsumable);
    configuration.AddProduct(kCoins, ProductType::Consumable);
    return configuration;
}

class PurchasingTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime::Reset(); }
    // Objects left at exit would outlive the engine's registry.
    void TearDown() override { Runtime::Reset(); }

    void Start(PurchaseSimulation simulation = {}) {
        simulation.listings.push_back(
            {kNoAds, {"Remove ads", "No more banners", "0,99 €", "EUR", 0.99}});
        Purchasing::SetSimulation(simulation);
        listener.insideRequest = true;
        Purchasing::Initialize(&listener, Catalogue());
        listener.insideRequest = false;
        RunSeconds(simulation.initializeSeconds);
    }

    void Buy(const std::string& id) {
        listener.insideRequest = true;
        listener.controller->InitiatePurchase(id);
        listener.insideRequest = false;
    }

    RecordingListener listener;
};

TEST_F(PurchasingTest, InitialisationHandsOverTheProductsWithTheirListings) {
    Start();
    ASSERT_EQ(listener.log, std::vector<std::string>{"initialized"});
    ASSERT_NE(listener.controller, nullptr);
    EXPECT_TRUE(Purchasing::isInitialized());
    EXPECT_EQ(listener.controller->products().all().size(), 2u);

    const Product* noAds = listener.controller->products().WithID(kNoAds);
    ASSERT_NE(noAds, nullptr);
    EXPECT_EQ(noAds->definition.type, ProductType::NonConsumable);
    EXPECT_EQ(noAds->metadata.localizedTitle, "Remove ads");
    EXPECT_EQ(noAds->metadata.localizedDescription, "No more banners");
    EXPECT_EQ(noAds->metadata.localizedPriceString, "0,99 €");
    EXPECT_EQ(noAds->metadata.isoCurrencyCode, "EUR");
    EXPECT_FALSE(noAds->hasReceipt);

    const Product* coins = listener.controller->products().WithID(kCoins);
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->metadata.localizedTitle, kCoins) << "a product without a listing";
    EXPECT_FALSE(coins->metadata.localizedPriceString.empty());
    EXPECT_EQ(listener.controller->products().WithID("unknown"), nullptr);
}

TEST_F(PurchasingTest, InitialisationFailuresReachTheListener) {
    struct Case {
        const char* name;
        std::optional<InitializationFailureReason> failure;
        bool emptyCatalogue;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"store refuses", InitializationFailureReason::AppNotKnown, false,
         "initialize failed AppNotKnown"},
        {"nothing to sell", std::nullopt, true, "initialize failed NoProductsAvailable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Reset();
        listener = {};
        PurchaseSimulation simulation;
        simulation.initializeFailure = c.failure;
        Purchasing::SetSimulation(simulation);
        Purchasing::Initialize(&listener, c.emptyCatalogue ? StoreConfiguration() : Catalogue());
        RunSeconds(simulation.initializeSeconds);
        EXPECT_EQ(listener.log, std::vector<std::string>{c.expected});
        EXPECT_FALSE(Purchasing::isInitialized());
        EXPECT_EQ(Purchasing::controller(), nullptr);
    }
}

TEST_F(PurchasingTest, PurchaseOutcomesFollowTheSimulation) {
    struct Case {
        const char* name;
        PurchaseOutcome outcome;
        std::string expected;
        bool owned;
    };
    const std::vector<Case> cases = {
        {"success", PurchaseOutcome::Succeed, std::string("purchased ") + kNoAds, true},
        {"failure", PurchaseOutcome::Fail, std::string("failed ") + kNoAds + " PaymentDeclined",
         false},
        {"cancel", PurchaseOutcome::Cancel, std::string("failed ") + kNoAds + " UserCancelled",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Reset();
        listener = {};
        PurchaseSimulation simulation;
        simulation.outcome = c.outcome;
        Start(simulation);
        listener.log.clear();

        Buy(kNoAds);
        EXPECT_TRUE(Purchasing::purchaseInProgress());
        RunSeconds(simulation.purchaseSeconds);
        EXPECT_EQ(listener.log, std::vector<std::string>{c.expected});
        EXPECT_FALSE(Purchasing::purchaseInProgress());
        const Product* product = listener.controller->products().WithID(kNoAds);
        EXPECT_EQ(product->hasReceipt, c.owned);
        EXPECT_EQ(!product->transactionID.empty(), c.owned);
        EXPECT_EQ(Purchasing::ownedProducts().size(), c.owned ? 1u : 0u);
    }
}

TEST_F(PurchasingTest, TheConfirmDialogWaitsForThePlayersAnswer) {
    PurchaseSimulation simulation;
    simulation.outcome = PurchaseOutcome::AskPlayer;
    Start(simulation);
    listener.log.clear();

    Buy(kNoAds);
    RunSeconds(5.0f);
    EXPECT_TRUE(listener.log.empty());
    ASSERT_NE(Purchasing::awaitingConfirmation(), nullptr);
    EXPECT_EQ(Purchasing::awaitingConfirmation()->definition.id, kNoAds);
    EXPECT_TRUE(Purchasing::AnswerConfirmation(false));
    EXPECT_EQ(Purchasing::awaitingConfirmation(), nullptr);
    EXPECT_FALSE(Purchasing::AnswerConfirmation(true)) << "nothing is asked any more";
    RunSeconds(simulation.purchaseSeconds);
    EXPECT_EQ(listener.log,
              std::vector<std::string>{std::string("failed ") + kNoAds + " UserCancelled"});

    Buy(kNoAds);
    EXPECT_TRUE(Purchasing::AnswerConfirmation(true));
    RunSeconds(simulation.purchaseSeconds);
    EXPECT_EQ(listener.log.back(), std::string("purchased ") + kNoAds);
}

TEST_F(PurchasingTest, RefusedPurchases) {
    Start();
    Buy(kNoAds);
    Buy(kCoins);
    RunSeconds(1.0f);
    Buy(kNoAds);
    Buy("com.marblecast.unknown");
    RunSeconds(1.0f);
    EXPECT_EQ(listener.log,
              (std::vector<std::string>{
                  "initialized", std::string("failed ") + kCoins + " ExistingPurchasePending",
                  std::string("purchased ") + kNoAds,
                  std::string("failed ") + kNoAds + " DuplicateTransaction",
                  "failed com.marblecast.unknown ProductUnavailable"}));
}

TEST_F(PurchasingTest, ConsumablesCanBeBoughtAgain) {
    Start();
    for (int i = 0; i < 2; ++i) {
        Buy(kCoins);
        RunSeconds(1.0f);
    }
    EXPECT_EQ(
        std::count(listener.log.begin(), listener.log.end(), std::string("purchased ") + kCoins),
        2);
    EXPECT_TRUE(Purchasing::ownedProducts().empty());
}

TEST_F(PurchasingTest, APurchaseBeforeInitialisationIsUnavailable) {
    PurchaseSimulation simulation;
    simulation.initializeSeconds = 1.0f;
    Purchasing::SetSimulation(simulation);
    Purchasing::Initialize(&listener, Catalogue());
    StoreController early({});
    early.InitiatePurchase(kNoAds);
    RunSeconds(0.1f);
    EXPECT_EQ(listener.log,
              std::vector<std::string>{std::string("failed ") + kNoAds + " PurchasingUnavailable"});
}

TEST_F(PurchasingTest, RestoreReplaysWhatTheAccountOwns) {
    PurchaseSimulation simulation;
    simulation.ownedProducts = {kNoAds};
    Start(simulation);
    EXPECT_TRUE(listener.controller->products().WithID(kNoAds)->hasReceipt)
        << "owned products arrive with their receipt";
    listener.log.clear();

    bool restored = false;
    listener.extensions->RestoreTransactions([&](bool ok, const std::string&) { restored = ok; });
    EXPECT_FALSE(restored);
    RunSeconds(simulation.purchaseSeconds);
    EXPECT_TRUE(restored);
    EXPECT_EQ(listener.log, std::vector<std::string>{std::string("purchased ") + kNoAds});
}

TEST_F(PurchasingTest, APendingPurchaseStaysOpenUntilConfirmed) {
    Start();
    listener.answer = PurchaseProcessingResult::Pending;
    Buy(kNoAds);
    RunSeconds(1.0f);
    EXPECT_EQ(Purchasing::pendingPurchases(), std::vector<std::string>{kNoAds});
    listener.controller->ConfirmPendingPurchase(listener.controller->products().WithID(kNoAds));
    EXPECT_TRUE(Purchasing::pendingPurchases().empty());
}

TEST_F(PurchasingTest, ADestroyedListenerComponentIsNotCalled) {
    GameObject* object = GameObject::Create("store page");
    auto* component = object->AddComponent<ListenerComponent>();
    Purchasing::Initialize(component, Catalogue());
    Object::Destroy(object);
    const auto capture = LogCapture::Install();
    RunSeconds(1.0f);
    Debug::ResetLogHandler();
    EXPECT_TRUE(Purchasing::isInitialized()) << "the service goes on without its listener";
    EXPECT_NE(capture->text().find("listener was destroyed"), std::string::npos) << capture->text();
}

TEST(PlatformServices, StartsLaterWithItsEnvironment) {
    Runtime::Reset();
    std::vector<bool> results;
    PlatformServices::Initialize("production", [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(PlatformServices::state(), PlatformServices::State::Initializing);
    EXPECT_TRUE(results.empty());
    RunSeconds(Purchasing::simulation().initializeSeconds);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(PlatformServices::state(), PlatformServices::State::Initialized);
    EXPECT_EQ(PlatformServices::environmentName(), "production");

    Runtime::Reset();
    PurchaseSimulation simulation;
    simulation.platformServicesFail = true;
    Purchasing::SetSimulation(simulation);
    results.clear();
    PlatformServices::Initialize("production", [&](bool ok) { results.push_back(ok); });
    RunSeconds(simulation.initializeSeconds);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(PlatformServices::state(), PlatformServices::State::Uninitialized);
    Runtime::Reset();
}

}  // namespace
