#pragma once

#include <optional>
#include <string>
#include <vector>

#include "services/purchasing/purchasing_types.h"

// The store's listing of one product: what the simulated store answers for
// it (a real store keeps this on its servers).
struct ProductListing {
    std::string id;
    ProductMetadata metadata;
};

// The product catalogue text the game ships, a JSON object:
//   {"products": [{"id": "...", "type": "NonConsumable",
//                  "title": "...", "description": "...",
//                  "price": "0,99 €", "priceValue": 0.99, "currency": "EUR"}]}
// Only id and type are required; an entry without a usable id or type is
// skipped with a log line.
class ProductCatalog {
public:
    struct Item {
        ProductDefinition definition;
        ProductMetadata metadata;
    };

    // Nullopt (after one log line) when the text is not such an object.
    static std::optional<ProductCatalog> FromJson(const std::string& text);

    const std::vector<Item>& items() const { return items_; }
    std::vector<ProductListing> listings() const;

private:
    std::vector<Item> items_;
};
