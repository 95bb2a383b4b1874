#include "Component.h"

#include <algorithm>
#include <cassert>

namespace {
void Erase(std::vector<TComponent*>& list, TComponent* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

TComponent::TComponent(TComponent* owner) {
    if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    // A bare delete still frees the owned components and detaches from the owner; derived
    // parts are already gone by now, which is why Free is the way to destroy a component.
    if (!FTornDown) TComponent::BeforeDestruction();
}

void TComponent::Free(TComponent* component) {
    if (!component) return;
    component->BeforeDestruction();
    delete component;
}

void TComponent::BeforeDestruction() {
    if (FTornDown) return;
    FTornDown = true;
    FDestroying = true;
    // Whoever asked to hear of our end hears of it while we are still whole.
    while (!FFreeNotifies.empty()) {
        TComponent* listener = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        Erase(listener->FFreeNotifies, this);
        listener->Notification(this, opRemove);
    }
    while (!FComponents.empty()) Free(FComponents.back());
    if (FOwner) FOwner->RemoveComponent(this);
}

TComponent* TComponent::FindComponent(const QString& name) const {
    for (TComponent* c : FComponents)
        if (c->FName.compare(name, Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

void TComponent::FreeNotification(TComponent* component) {
    if (!component || component == this) return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end())
        FFreeNotifies.push_back(component);
    if (std::find(component->FFreeNotifies.begin(), component->FFreeNotifies.end(), this) ==
        component->FFreeNotifies.end())
        component->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    if (!component) return;
    Erase(FFreeNotifies, component);
    Erase(component->FFreeNotifies, this);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    if (operation == opRemove) Erase(FComponents, component);
}

void TComponent::InsertComponent(TComponent* component) {
    assert(!component->FOwner);
    component->FOwner = this;
    FComponents.push_back(component);
}

void TComponent::RemoveComponent(TComponent* component) {
    Erase(FComponents, component);
    component->FOwner = nullptr;
}
