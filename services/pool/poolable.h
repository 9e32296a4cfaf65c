#pragma once

// Implemented by components of pooled objects that want to know when their
// object is handed out by a spawn pool and when it goes back, since a reused
// object is not created, awakened or started again.
class Poolable {
public:
    virtual ~Poolable() = default;
    // After the object is placed and activated.
    virtual void OnSpawned() {}
    // Before the object is deactivated and parked.
    virtual void OnDespawned() {}
};
