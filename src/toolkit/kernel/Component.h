// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Components: ownership, names, free-notification, and the rules of their end.
#include <QString>
#include <memory>
#include <vector>

#include "Delivery.h"

enum TOperation { opInsert, opRemove };

class TComponent {
public:
    explicit TComponent(TComponent* owner);
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }
    const QString& Name() const { return FName; }
    void SetName(const QString& name) { FName = name; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents.at(static_cast<size_t>(index)); }
    TComponent* FindComponent(const QString& name) const;

    // Asks `component` to call our Notification(opRemove) when it is destroyed; mutual, as the
    // two may go in either order. Ignored once either has begun to go: it has told already.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);
    // True from the moment teardown begins. A component that is going makes and links nothing
    // new: no window, no view, no parent, no free-notification.
    bool Destroying() const { return FDestroying; }
    // While a window is built from its layout, its components hold back work (such as sizing a
    // label to its text) that depends on properties not set yet; Loaded does it once at the end.
    bool Loading() const { return FLoading; }
    void BeginLoading() { FLoading = true; }
    virtual void Loaded() { FLoading = false; }

    // The one way to destroy a component (TOwned calls it too). Every part tears down while the
    // component is still whole, from the most derived one (a windowed control's window first);
    // then free-notifications go out, the owned components go, and the owner lets go. It throws
    // nothing: an exception on the way goes to HandleException. During a delivery (see
    // TDeliveryScope) the memory is released when the outermost delivery returns. Freeing a
    // component that is already going does nothing.
    static void Free(TComponent* component);

protected:
    // Protected all the way down, so that a bare delete does not compile. A destructor runs
    // teardown only for a component whose constructor threw; each level then tears down its
    // own part, as Free would have.
    virtual ~TComponent();

    // The owner hears of each component it owned that goes, as does every component that asked
    // with FreeNotification.
    virtual void Notification(TComponent* component, TOperation operation);
    // Runs at the start of Free; overrides tear down their own part and then call the base.
    // Each part must be safe to tear down twice, as the destructors call it again.
    virtual void BeforeDestruction();
    // For destructors: teardown has begun, though Free did not start it.
    void MarkDestroying() { FDestroying = true; }

private:
    template <class T>
    friend class TWeakRef;
    std::weak_ptr<const void> Life() const;
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    TComponent* FOwner = nullptr;
    QString FName;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    bool FDestroying = false;
    bool FLoading = false;
    mutable std::shared_ptr<const bool> FLife;  // made when first asked for; dies with us
};

struct TComponentFree {
    void operator()(TComponent* component) const { TComponent::Free(component); }
};
// A component held by one owner in C++ terms (tests, the application object).
template <class T>
using TOwned = std::unique_ptr<T, TComponentFree>;

// Turns null once its component's memory is released. For code that calls handlers (which may
// free the component) and has work left afterwards; it is still set while the component is
// going (see Destroying).
template <class T>
class TWeakRef {
public:
    TWeakRef() = default;
    explicit TWeakRef(T* component) : FComponent(component) {
        if (component) FLife = component->Life();
    }
    T* Get() const { return FLife.expired() ? nullptr : FComponent; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    T* FComponent = nullptr;
    std::weak_ptr<const void> FLife;
};

// Open while the layer reacts to Qt (an event of a view, a signal of one): a delivery, whose
// frames on the stack, ours and Qt's, find what they reached whole. A view dropped meanwhile
// waits for Qt's event loop too, as Qt may still be delivering to it.
class TReactionScope {
public:
    TReactionScope();
    ~TReactionScope();
    TReactionScope(const TReactionScope&) = delete;
    TReactionScope& operator=(const TReactionScope&) = delete;

    static bool Open();

private:
    TDeliveryScope FDelivery;
};
