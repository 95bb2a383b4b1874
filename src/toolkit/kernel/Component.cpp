// SPDX-License-Identifier: GPL-3.0-or-later
#include "Component.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "Errors.h"

namespace {

void Erase(std::vector<TComponent*>& list, TComponent* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Everything runs on the one user-interface thread, so a plain global serves.
int reactionDepth = 0;

}  // namespace

TComponent::TComponent(TComponent* owner) {
    if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    FDestroying = true;
    TComponent::BeforeDestruction();  // nothing left to do unless a constructor threw
}

void TComponent::Free(TComponent* component) {
    if (!component || component->FDestroying) return;
    component->FDestroying = true;
    try {
        component->BeforeDestruction();
    } catch (...) {
        // What a derived part did not finish, its destructor does.
        HandleException(component);
    }
    TDeliveryScope::Release(component, [](void* torn) { delete static_cast<TComponent*>(torn); });
}

void TComponent::BeforeDestruction() {
    FDestroying = true;
    // Whoever asked to hear of our end hears of it while we are still whole.
    while (!FFreeNotifies.empty()) {
        TComponent* listener = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        Erase(listener->FFreeNotifies, this);
        try {
            listener->Notification(this, opRemove);
        } catch (...) {
            HandleException(this);
        }
    }
    while (!FComponents.empty()) {
        TComponent* owned = FComponents.back();
        if (owned->FDestroying)
            RemoveComponent(owned);  // its own teardown is under way further up the stack
        else
            Free(owned);
    }
    if (TComponent* owner = std::exchange(FOwner, nullptr)) {
        Erase(owner->FComponents, this);
        try {
            owner->Notification(this, opRemove);
        } catch (...) {
            HandleException(this);
        }
    }
}

std::weak_ptr<const void> TComponent::Life() const {
    if (!FLife) FLife = std::make_shared<const bool>(true);
    return FLife;
}

TComponent* TComponent::FindComponent(const QString& name) const {
    for (TComponent* c : FComponents)
        if (c->FName.compare(name, Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

void TComponent::FreeNotification(TComponent* component) {
    if (!component || component == this) return;
    // One that is going has told its listeners already and would never tell a new one.
    if (FDestroying || component->FDestroying) return;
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

TReactionScope::TReactionScope() { ++reactionDepth; }

// The memory freed meanwhile goes after this, with the delivery the scope holds.
TReactionScope::~TReactionScope() { --reactionDepth; }

bool TReactionScope::Open() { return reactionDepth > 0; }
