#pragma once

#include <string>

enum class ProductType { Consumable, NonConsumable, Subscription };

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};

// What the game answers when a purchase succeeded: Pending keeps the
// purchase open until the game confirms it (after its own server check).
enum class PurchaseProcessingResult { Complete, Pending };

const char* ToString(ProductType type);
const char* ToString(InitializationFailureReason reason);
const char* ToString(PurchaseFailureReason reason);
// False for an unknown name.
bool ParseProductType(const std::string& name, ProductType& type);

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

// The store's listing of a product, in the player's language and currency.
struct ProductMetadata {
    std::string localizedTitle;
    std::string localizedDescription;
    std::string localizedPriceString;  // ready to show, e.g. "0,99 €"
    std::string isoCurrencyCode;       // e.g. "EUR"
    double localizedPrice = 0.0;
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = true;
    bool hasReceipt = false;
    std::string receipt;
    std::string transactionID;
};

struct PurchaseEvent {
    Product* purchasedProduct = nullptr;
};
