#include "services/purchasing/extension_provider.h"

#include "services/purchasing/purchasing.h"

void ExtensionProvider::RestoreTransactions(std::function<void(bool, const std::string&)> done) {
    Purchasing::Restore(std::move(done));
}
