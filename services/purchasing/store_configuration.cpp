#include "services/purchasing/store_configuration.h"

#include <algorithm>

StoreConfiguration& StoreConfiguration::AddProduct(const std::string& id, ProductType type) {
    auto same = std::find_if(products_.begin(), products_.end(),
                             [&](const ProductDefinition& product) { return product.id == id; });
    if (same != products_.end()) {
        same->type = type;
    } else {
        products_.push_back({id, type});
    }
    return *this;
}
