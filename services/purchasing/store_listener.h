#pragma once

#include <string>

#include "services/purchasing/purchasing_types.h"

class ExtensionProvider;
class StoreController;

// What the game implements to hear from the purchasing service. Every call
// arrives on the main thread, never inside the call that caused it. A
// listener that is also an engine object (a component) is not called once it
// has been destroyed.
class StoreListener {
public:
    virtual ~StoreListener() = default;

    virtual void OnInitialized(StoreController& controller, ExtensionProvider& extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    // The service calls this one; by default it forwards to the other.
    virtual void OnInitializeFailed(InitializationFailureReason reason,
                                    const std::string& /*message*/) {
        OnInitializeFailed(reason);
    }
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEvent& purchase) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};
