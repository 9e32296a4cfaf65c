#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/purchasing/extension_provider.h"
#include "services/purchasing/product_catalog.h"
#include "services/purchasing/purchasing_types.h"
#include "services/purchasing/store_configuration.h"
#include "services/purchasing/store_controller.h"
#include "services/purchasing/store_listener.h"

// How a purchase ends in the simulated store: at once one way, or by the
// player's answer in the confirm dialog.
enum class PurchaseOutcome { Succeed, Fail, Cancel, AskPlayer };

struct PurchaseSimulation {
    float initializeSeconds = 0.3f;  // for the platform services and for purchasing
    float purchaseSeconds = 0.5f;    // from the request (or the player's answer) to the result
    // Unset: the player is asked in windowed runs; headless runs succeed.
    std::optional<PurchaseOutcome> outcome;
    PurchaseFailureReason failureReason = PurchaseFailureReason::PaymentDeclined;
    bool platformServicesFail = false;
    std::optional<InitializationFailureReason> initializeFailure;
    // The store's listings; a product without one gets a plain default.
    std::vector<ProductListing> listings;
    // Bought on this account before: restored, and refused as duplicates.
    std::vector<std::string> ownedProducts;
};

struct PurchasingCall {
    float time = 0.0f;
    std::string method;
    std::string productId;
};

// The simulated purchasing service. Initialise it with a listener and a
// configuration; buy through the StoreController handed to the listener.
// Every answer reaches the listener later, on the main thread, from the
// engine's routine scheduler.
class Purchasing {
public:
    static void SetSimulation(const PurchaseSimulation& simulation);
    static const PurchaseSimulation& simulation();

    static void Initialize(StoreListener* listener, const StoreConfiguration& configuration);
    static bool isInitialized();
    static StoreController* controller();

    static bool purchaseInProgress();
    // The product whose confirm dialog waits for the player, if any.
    static const Product* awaitingConfirmation();
    // The player's answer in the confirm dialog; false when none was asked.
    static bool AnswerConfirmation(bool buy);
    static std::vector<std::string> ownedProducts();
    // Purchases the game answered with Pending and has not confirmed yet.
    static std::vector<std::string> pendingPurchases();

    static const std::vector<PurchasingCall>& calls();

private:
    friend class StoreController;
    friend class ExtensionProvider;
    friend class PlatformServices;

    static void Purchase(Product* product, const std::string& requestedId = {});
    static void ConfirmPending(Product* product);
    static void Restore(std::function<void(bool, const std::string&)> done);
    static void Record(const std::string& method, const std::string& productId = {});
    static void Post(float seconds, std::function<void()> callback);
};
