#include <gtest/gtest.h>

#include "services/purchasing/product_catalog.h"

namespace {

TEST(ProductCatalog, ReadsProductsAndTheirListings) {
    const auto catalog = ProductCatalog::FromJson(R"({"products": [
        {"id": "noads", "type": "NonConsumable", "title": "Remove ads",
         "description": "No banners", "price": "0,99 €", "priceValue": 0.99, "currency": "EUR"},
        {"id": "coins", "type": "Consumable"}]})");
    ASSERT_TRUE(catalog.has_value());
    ASSERT_EQ(catalog->items().size(), 2u);
    EXPECT_EQ(catalog->items()[0].definition.id, "noads");
    EXPECT_EQ(catalog->items()[0].definition.type, ProductType::NonConsumable);
    EXPECT_EQ(catalog->items()[0].metadata.localizedPriceString, "0,99 €");
    EXPECT_EQ(catalog->items()[0].metadata.localizedPrice, 0.99);
    EXPECT_EQ(catalog->items()[1].definition.type, ProductType::Consumable);
    EXPECT_TRUE(catalog->items()[1].metadata.localizedTitle.empty());
    ASSERT_EQ(catalog->listings().size(), 2u);
    EXPECT_EQ(catalog->listings()[0].metadata.isoCurrencyCode, "EUR");
}

TEST(ProductCatalog, DamagedTextIsRefusedAndBadEntriesSkipped) {
    struct Case {
        const char* name;
        const char* text;
        bool parses;
        std::size_t items;
    };
    const std::vector<Case> cases = {
        {"not JSON", "{\"products\": [", false, 0},
        {"not an object", "[1, 2]", false, 0},
        {"no list", R"({"products": 3})", false, 0},
        {"empty list", R"({"products": []})", true, 0},
        {"bad entries", R"({"products": [5, {"type": "Consumable"}, {"id": "x", "type": "Gem"},
                            {"id": 7, "type": "Consumable"}, {"id": "ok", "type": "Subscription"}]})",
         true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto catalog = ProductCatalog::FromJson(c.text);
        ASSERT_EQ(catalog.has_value(), c.parses);
        if (catalog) {
            EXPECT_EQ(catalog->items().size(), c.items);
        }
    }
}

}  // namespace
