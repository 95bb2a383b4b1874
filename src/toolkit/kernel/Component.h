#pragma once
// Components: ownership, names and free-notification.
#include <QString>
#include <memory>
#include <vector>

enum TOperation { opInsert, opRemove };

class TComponent {
public:
    explicit TComponent(TComponent* owner);
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    virtual ~TComponent();

    TComponent* Owner() const { return FOwner; }
    const QString& Name() const { return FName; }
    void SetName(const QString& name) { FName = name; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents.at(static_cast<size_t>(index)); }
    TComponent* FindComponent(const QString& name) const;

    // Asks `component` to call our Notification(opRemove) when it is destroyed; mutual, as the
    // two may go in either order.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);
    bool Destroying() const { return FDestroying; }
    // While a window is built from its layout, its components hold back work (such as sizing a
    // label to its text) that depends on properties not set yet; Loaded does it once at the end.
    bool Loading() const { return FLoading; }
    void BeginLoading() { FLoading = true; }
    virtual void Loaded() { FLoading = false; }

    // Destroys a component while it is still whole: every derived part (a windowed control's
    // window first) tears down before free-notifications go out and the owned components go.
    // Use it, or TOwned, instead of a bare delete.
    static void Free(TComponent* component);

protected:
    virtual void Notification(TComponent* component, TOperation operation);
    // Runs at the start of Free; overrides tear down their own part and then call the base.
    virtual void BeforeDestruction();

private:
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    TComponent* FOwner = nullptr;
    QString FName;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    bool FDestroying = false;
    bool FLoading = false;
    bool FTornDown = false;
};

struct TComponentFree {
    void operator()(TComponent* component) const { TComponent::Free(component); }
};
// A component held by one owner in C++ terms (tests, the application object).
template <class T>
using TOwned = std::unique_ptr<T, TComponentFree>;
