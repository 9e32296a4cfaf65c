#pragma once

#include <functional>
#include <string>

// Store-specific extras handed over in OnInitialized.
class ExtensionProvider {
public:
    // Replays every purchase the account already owns (non-consumables and
    // subscriptions) through the listener's ProcessPurchase, then calls
    // `done` with success and an error text.
    void RestoreTransactions(std::function<void(bool, const std::string&)> done);
};
