#include "services/purchasing/store_controller.h"

#include "services/purchasing/purchasing.h"

Product* ProductCollection::WithID(const std::string& id) {
    for (Product& product : products_) {
        if (product.definition.id == id) return &product;
    }
    return nullptr;
}

void StoreController::InitiatePurchase(Product* product) { Purchasing::Purchase(product); }

void StoreController::InitiatePurchase(const std::string& productId) {
    Purchasing::Purchase(products_.WithID(productId), productId);
}

void StoreController::ConfirmPendingPurchase(Product* product) {
    Purchasing::ConfirmPending(product);
}
