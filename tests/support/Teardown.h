// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Components that count their own destructions, for tests of who frees what and when.
#include <QCoreApplication>
#include <QEvent>
#include <utility>

#include "TestControls.h"

// Counts into a counter the test owns, which can still be read once the object is gone.
template <class Base>
class TCounted : public Base {
public:
    template <class... Args>
    TCounted(TComponent* owner, int* destroyed, Args&&... args)
        : Base(owner, std::forward<Args>(args)...), FDestroyed(destroyed) {}

protected:
    ~TCounted() override { ++*FDestroyed; }

private:
    int* FDestroyed;
};

// Runs the deletions Qt holds back until control is back in an event loop.
inline void RunDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
