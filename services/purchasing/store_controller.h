#pragma once

#include <string>
#include <vector>

#include "services/purchasing/purchasing_types.h"

// The products the store knows, after initialisation.
class ProductCollection {
public:
    ProductCollection() = default;
    explicit ProductCollection(std::vector<Product> products) : products_(std::move(products)) {}

    Product* WithID(const std::string& id);
    const std::vector<Product>& all() const { return products_; }

private:
    std::vector<Product> products_;
};

// The handle the game buys through; handed over in OnInitialized.
class StoreController {
public:
    explicit StoreController(std::vector<Product> products) : products_(std::move(products)) {}

    ProductCollection& products() { return products_; }

    // The result comes later through the listener.
    void InitiatePurchase(Product* product);
    void InitiatePurchase(const std::string& productId);
    // Closes a purchase the game answered with Pending.
    void ConfirmPendingPurchase(Product* product);

private:
    ProductCollection products_;
};
