#include "services/purchasing/purchasing.h"

#include <algorithm>
#include <memory>
#include <set>

#include "engine/app/application.h"
#include "engine/core/debug.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/time.h"
#include "services/purchasing/platform_services.h"
#include "services/purchasing/purchase_dialog.h"
#include "services/simulation/resettable_state.h"
#include "services/simulation/sdk_dispatcher.h"

using namespace engine;

namespace {

enum class Phase { Uninitialized, Initializing, Ready };

struct Session {
    PurchaseSimulation simulation;
    Phase phase = Phase::Uninitialized;
    StoreListener* listener = nullptr;
    // Set when the listener is an engine object, so a destroyed one is
    // never called.
    Ref<Object> listenerObject;
    bool listenerIsObject = false;
    std::unique_ptr<StoreController> controller;
    ExtensionProvider extensions;
    std::set<std::string> owned;
    std::set<std::string> pending;
    std::optional<std::string> purchasing;
    bool awaitingAnswer = false;
    int transactions = 0;
    std::vector<PurchasingCall> calls;
    SdkDispatcher dispatcher{"Purchasing"};
};

Session& S() { return ResettableState<Session>("purchasing-service"); }

void Warn(const std::string& line) { Debug::LogWarning("[Purchasing] " + line); }

StoreListener* LiveListener() {
    if (S().listenerIsObject && !S().listenerObject) {
        Warn("the store listener was destroyed; its answer is dropped");
        return nullptr;
    }
    return S().listener;
}

ProductMetadata ListingFor(const std::string& id) {
    for (const ProductListing& listing : S().simulation.listings) {
        if (listing.id == id) return listing.metadata;
    }
    return {id, "", "$0.99", "USD", 0.99};
}

bool IsOwnable(const Product& product) {
    return product.definition.type != ProductType::Consumable;
}

Product* FindProduct(const std::string& id) {
    return S().controller ? S().controller->products().WithID(id) : nullptr;
}

void GiveReceipt(Product& product) {
    product.hasReceipt = true;
    if (product.transactionID.empty()) {
        product.transactionID = "SIM." + std::to_string(++S().transactions);
    }
    product.receipt = "{\"Store\":\"Simulated\",\"TransactionID\":\"" + product.transactionID +
                      "\",\"ProductID\":\"" + product.definition.id + "\"}";
}

void ProcessWithListener(Product& product) {
    StoreListener* listener = LiveListener();
    if (listener == nullptr) return;
    const std::string id = product.definition.id;
    if (listener->ProcessPurchase(PurchaseEvent{&product}) == PurchaseProcessingResult::Pending) {
        S().pending.insert(id);
    }
}

void PostAfter(float seconds, std::function<void()> callback) {
    S().dispatcher.Post(seconds, std::move(callback));
}

// A product the store does not know still gets an answer, about a stand-in.
void PostFailure(const Product& product, PurchaseFailureReason reason) {
    Warn("purchase of " + product.definition.id + " failed: " + ToString(reason));
    PostAfter(0.0f, [product, reason] {
        StoreListener* listener = LiveListener();
        if (listener == nullptr) return;
        const Product* known = FindProduct(product.definition.id);
        listener->OnPurchaseFailed(known != nullptr ? *known : product, reason);
    });
}

void FinishPurchase(const std::string& id, PurchaseOutcome outcome) {
    S().purchasing.reset();
    Product* product = FindProduct(id);
    if (product == nullptr) return;
    if (outcome == PurchaseOutcome::Succeed) {
        GiveReceipt(*product);
        if (IsOwnable(*product)) S().owned.insert(id);
        ProcessWithListener(*product);
        return;
    }
    const PurchaseFailureReason reason = outcome == PurchaseOutcome::Cancel
                                             ? PurchaseFailureReason::UserCancelled
                                             : S().simulation.failureReason;
    Warn("purchase of " + id + " failed: " + ToString(reason));
    if (StoreListener* listener = LiveListener()) listener->OnPurchaseFailed(*product, reason);
}

void ResolveLater(const std::string& id, PurchaseOutcome outcome) {
    PostAfter(S().simulation.purchaseSeconds, [id, outcome] { FinishPurchase(id, outcome); });
}

std::optional<PurchaseFailureReason> RefusalFor(const Product* product) {
    if (S().phase != Phase::Ready) return PurchaseFailureReason::PurchasingUnavailable;
    if (product == nullptr || !product->availableToPurchase) {
        return PurchaseFailureReason::ProductUnavailable;
    }
    if (S().purchasing) return PurchaseFailureReason::ExistingPurchasePending;
    if (IsOwnable(*product) && S().owned.count(product->definition.id) != 0) {
        return PurchaseFailureReason::DuplicateTransaction;
    }
    return std::nullopt;
}

void BuildProducts(const StoreConfiguration& configuration) {
    S().owned = {S().simulation.ownedProducts.begin(), S().simulation.ownedProducts.end()};
    std::vector<Product> products;
    for (const ProductDefinition& definition : configuration.products()) {
        Product product;
        product.definition = definition;
        product.metadata = ListingFor(definition.id);
        products.push_back(product);
    }
    // Owned items come with their receipt, as a real store hands them over.
    for (Product& product : products) {
        if (IsOwnable(product) && S().owned.count(product.definition.id) != 0) {
            GiveReceipt(product);
        }
    }
    S().controller = std::make_unique<StoreController>(std::move(products));
}

void FinishInitialization(bool hasProducts) {
    StoreListener* listener = LiveListener();
    std::optional<InitializationFailureReason> failure = S().simulation.initializeFailure;
    if (!hasProducts) failure = InitializationFailureReason::NoProductsAvailable;
    if (failure) {
        // A failed start may be tried again.
        S().phase = Phase::Uninitialized;
        S().controller.reset();
        Warn(std::string("initialisation failed: ") + ToString(*failure));
        if (listener != nullptr) listener->OnInitializeFailed(*failure, "simulated store failure");
        return;
    }
    S().phase = Phase::Ready;
    if (listener != nullptr) listener->OnInitialized(*S().controller, S().extensions);
}

void RestoreOwned(const std::function<void(bool, const std::string&)>& done) {
    if (S().controller) {
        std::vector<std::string> restorable;
        for (const Product& product : S().controller->products().all()) {
            if (IsOwnable(product) && S().owned.count(product.definition.id) != 0) {
                restorable.push_back(product.definition.id);
            }
        }
        for (const std::string& id : restorable) {
            Product* product = FindProduct(id);
            if (product == nullptr) break;
            GiveReceipt(*product);
            ProcessWithListener(*product);
        }
    }
    if (done) done(true, "");
}

}  // namespace

void Purchasing::SetSimulation(const PurchaseSimulation& simulation) {
    S().simulation = simulation;
    if (simulation.initializeSeconds < 0.0f || simulation.purchaseSeconds < 0.0f) {
        Warn("negative simulated delays are taken as 0");
        S().simulation.initializeSeconds = std::max(0.0f, simulation.initializeSeconds);
        S().simulation.purchaseSeconds = std::max(0.0f, simulation.purchaseSeconds);
    }
}

const PurchaseSimulation& Purchasing::simulation() { return S().simulation; }

void Purchasing::Initialize(StoreListener* listener, const StoreConfiguration& configuration) {
    Record("Initialize");
    if (listener == nullptr) {
        Debug::LogError("[Purchasing] Initialize needs a listener");
        return;
    }
    if (S().phase != Phase::Uninitialized) {
        Warn("Initialize called again; ignored");
        return;
    }
    if (PlatformServices::state() != PlatformServices::State::Initialized) {
        Warn("initialising before the platform services have started");
    }
    S().phase = Phase::Initializing;
    S().listener = listener;
    auto* object = dynamic_cast<Object*>(listener);
    S().listenerIsObject = object != nullptr;
    S().listenerObject = object;
    BuildProducts(configuration);
    const bool hasProducts = !configuration.products().empty();
    Post(S().simulation.initializeSeconds, [hasProducts] { FinishInitialization(hasProducts); });
}

bool Purchasing::isInitialized() { return S().phase == Phase::Ready; }

StoreController* Purchasing::controller() {
    return S().phase == Phase::Ready ? S().controller.get() : nullptr;
}

bool Purchasing::purchaseInProgress() { return S().purchasing.has_value(); }

const Product* Purchasing::awaitingConfirmation() {
    return S().awaitingAnswer && S().purchasing ? FindProduct(*S().purchasing) : nullptr;
}

bool Purchasing::AnswerConfirmation(bool buy) {
    Record(buy ? "AnswerConfirmation(buy)" : "AnswerConfirmation(cancel)",
           S().purchasing.value_or(""));
    if (!S().awaitingAnswer || !S().purchasing) return false;
    S().awaitingAnswer = false;
    ResolveLater(*S().purchasing, buy ? PurchaseOutcome::Succeed : PurchaseOutcome::Cancel);
    return true;
}

std::vector<std::string> Purchasing::ownedProducts() {
    return {S().owned.begin(), S().owned.end()};
}

std::vector<std::string> Purchasing::pendingPurchases() {
    return {S().pending.begin(), S().pending.end()};
}

const std::vector<PurchasingCall>& Purchasing::calls() { return S().calls; }

void Purchasing::Purchase(Product* product, const std::string& requestedId) {
    const std::string id = product != nullptr ? product->definition.id : requestedId;
    Record("InitiatePurchase", id);
    if (const auto refusal = RefusalFor(product)) {
        Product standIn;
        standIn.definition.id = id;
        PostFailure(product != nullptr ? *product : standIn, *refusal);
        return;
    }
    S().purchasing = id;
    const PurchaseOutcome outcome = S().simulation.outcome.value_or(
        Application::isHeadless() ? PurchaseOutcome::Succeed : PurchaseOutcome::AskPlayer);
    if (outcome == PurchaseOutcome::AskPlayer) {
        S().awaitingAnswer = true;
        PurchaseDialog::Ensure();
        return;
    }
    ResolveLater(id, outcome);
}

void Purchasing::ConfirmPending(Product* product) {
    Record("ConfirmPendingPurchase", product != nullptr ? product->definition.id : "");
    if (product == nullptr || S().pending.erase(product->definition.id) == 0) {
        Warn("ConfirmPendingPurchase for a purchase that is not pending");
    }
}

void Purchasing::Restore(std::function<void(bool, const std::string&)> done) {
    Record("RestoreTransactions");
    if (S().phase != Phase::Ready) {
        Post(0.0f, [done = std::move(done)] {
            if (done) done(false, "purchasing is not initialised");
        });
        return;
    }
    Post(S().simulation.purchaseSeconds, [done = std::move(done)] { RestoreOwned(done); });
}

void Purchasing::Record(const std::string& method, const std::string& productId) {
    S().calls.push_back({Time::realtimeSinceStartup(), method, productId});
}

void Purchasing::Post(float seconds, std::function<void()> callback) {
    PostAfter(seconds, std::move(callback));
}
