#pragma once

#include <string>
#include <vector>

#include "services/purchasing/purchasing_types.h"

// The products the game wants to sell, for one store module.
class StoreConfiguration {
public:
    explicit StoreConfiguration(std::string storeName = "GooglePlay")
        : storeName_(std::move(storeName)) {}

    // A second product with the same id replaces the first.
    StoreConfiguration& AddProduct(const std::string& id, ProductType type);

    const std::string& storeName() const { return storeName_; }
    const std::vector<ProductDefinition>& products() const { return products_; }

private:
    std::string storeName_;
    std::vector<ProductDefinition> products_;
};
