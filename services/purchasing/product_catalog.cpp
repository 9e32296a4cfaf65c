#include "services/purchasing/product_catalog.h"

#include <nlohmann/json.hpp>

#include "engine/core/debug.h"

using namespace engine;

namespace {

std::string TextOf(const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

double NumberOf(const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_number() ? it->get<double>() : 0.0;
}

bool ReadItem(const nlohmann::json& entry, std::size_t index, ProductCatalog::Item& item) {
    const std::string where = "product catalogue entry " + std::to_string(index);
    if (!entry.is_object()) {
        Debug::LogError(where + " is not an object; skipped");
        return false;
    }
    item.definition.id = TextOf(entry, "id");
    if (item.definition.id.empty()) {
        Debug::LogError(where + " has no id; skipped");
        return false;
    }
    const std::string type = TextOf(entry, "type");
    if (!ParseProductType(type, item.definition.type)) {
        Debug::LogError(where + " (" + item.definition.id + ") has an unknown type '" + type +
                        "'; skipped");
        return false;
    }
    item.metadata.localizedTitle = TextOf(entry, "title");
    item.metadata.localizedDescription = TextOf(entry, "description");
    item.metadata.localizedPriceString = TextOf(entry, "price");
    item.metadata.localizedPrice = NumberOf(entry, "priceValue");
    item.metadata.isoCurrencyCode = TextOf(entry, "currency");
    return true;
}

}  // namespace

std::optional<ProductCatalog> ProductCatalog::FromJson(const std::string& text) {
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Debug::LogError("product catalogue is not a JSON object");
        return std::nullopt;
    }
    auto products = root.find("products");
    if (products == root.end() || !products->is_array()) {
        Debug::LogError("product catalogue has no \"products\" list");
        return std::nullopt;
    }
    ProductCatalog catalog;
    for (std::size_t i = 0; i < products->size(); ++i) {
        Item item;
        if (ReadItem((*products)[i], i, item)) catalog.items_.push_back(std::move(item));
    }
    return catalog;
}

std::vector<ProductListing> ProductCatalog::listings() const {
    std::vector<ProductListing> listings;
    for (const Item& item : items_) listings.push_back({item.definition.id, item.metadata});
    return listings;
}
