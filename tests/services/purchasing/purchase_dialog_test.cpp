#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "services/purchasing/purchase_dialog.h"
#include "services/purchasing/purchasing.h"
#include "tests/support/player_actions.h"

using namespace engine;

namespace {

struct Listener : StoreListener {
    StoreController* controller = nullptr;
    std::vector<std::string> log;
    void OnInitialized(StoreController& c, ExtensionProvider&) override { controller = &c; }
    void OnInitializeFailed(InitializationFailureReason) override { log.push_back("init failed"); }
    PurchaseProcessingResult ProcessPurchase(const PurchaseEvent& purchase) override {
        log.push_back("bought " + purchase.purchasedProduct->definition.id);
        return PurchaseProcessingResult::Complete;
    }
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override {
        log.push_back("failed " + product.definition.id + " " + ToString(reason));
    }
};

// The dialog as the player meets it, answered through the event system.
class PurchaseDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        events->usesInput = false;
        PurchaseSimulation simulation;
        simulation.outcome = PurchaseOutcome::AskPlayer;
        simulation.listings = {{"noads", {"Remove ads", "No banners", "0,99 €", "EUR", 0.99}}};
        Purchasing::SetSimulation(simulation);
        Purchasing::Initialize(
            &listener, StoreConfiguration().AddProduct("noads", ProductType::NonConsumable));
        RunSeconds(simulation.initializeSeconds);
        ASSERT_NE(listener.controller, nullptr);
    }
    // Objects left at exit would outlive the engine's registry.
    void TearDown() override { Runtime::Reset(); }

    EventSystem* events = nullptr;
    Listener listener;
};

TEST_F(PurchaseDialogTest, BuyAndCancelAnswerThePurchase) {
    struct Case {
        const char* name;
        bool buy;
        std::string expected;
    };
    for (const Case& c :
         {Case{"cancel", false, "failed noads UserCancelled"}, Case{"buy", true, "bought noads"}}) {
        SCOPED_TRACE(c.name);
        listener.log.clear();
        listener.controller->InitiatePurchase("noads");
        PlayerLoop::RunFrame();
        PurchaseDialog* dialog = PurchaseDialog::instance();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->shown());
        EXPECT_EQ(dialog->productText()->text, "Remove ads\nNo banners");

        TapOn(*events, *(c.buy ? dialog->buyButton() : dialog->cancelButton()));
        PlayerLoop::RunFrame();
        EXPECT_FALSE(dialog->shown());
        RunSeconds(Purchasing::simulation().purchaseSeconds);
        EXPECT_EQ(listener.log, std::vector<std::string>{c.expected});
    }
}

}  // namespace
