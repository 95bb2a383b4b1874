// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Deliveries: a message passing through window procedures, the layer's reaction to Qt, or a
// kernel call that sends a message and has work left after it. Whatever is freed while one is
// under way (a component, a procedure entry) is released only when the outermost one returns,
// so that every frame still running on the stack finds what it reached whole.

class TDeliveryScope {
public:
    TDeliveryScope();
    ~TDeliveryScope();
    TDeliveryScope(const TDeliveryScope&) = delete;
    TDeliveryScope& operator=(const TDeliveryScope&) = delete;

    static bool Open();
    // Calls `release(object)` when the outermost delivery returns, in the order asked for; at
    // once when none is under way.
    static void Release(void* object, void (*release)(void*));
};
