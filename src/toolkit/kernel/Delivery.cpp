// SPDX-License-Identifier: GPL-3.0-or-later
#include "Delivery.h"

#include <utility>
#include <vector>

namespace {

struct TPendingRelease {
    void* Object;
    void (*Release)(void*);
};

// Everything runs on the one user-interface thread, so plain globals serve.
int deliveryDepth = 0;
std::vector<TPendingRelease> pending;

}  // namespace

TDeliveryScope::TDeliveryScope() { ++deliveryDepth; }

TDeliveryScope::~TDeliveryScope() {
    if (--deliveryDepth > 0) return;
    // What the releases free in turn goes at once, as no delivery is under way any more.
    for (const TPendingRelease& item : std::exchange(pending, {})) item.Release(item.Object);
}

bool TDeliveryScope::Open() { return deliveryDepth > 0; }

void TDeliveryScope::Release(void* object, void (*release)(void*)) {
    if (deliveryDepth > 0)
        pending.push_back({object, release});
    else
        release(object);
}
