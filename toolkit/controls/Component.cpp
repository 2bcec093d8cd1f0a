/*
 * Implements ownership and the notices that go with it. Each component is in its owner's list and
 * points back to the owner; the two sides change together in InsertComponent and RemoveComponent.
 * Free notifications are links kept on both sides, and the destructor walks them so that no
 * partner keeps a pointer to a dead component.
 */
#include "toolkit/controls/Component.h"

#include <algorithm>

#include "runtime/AsciiCase.h"

namespace {

void Erase(std::vector<TComponent*>& list, TComponent* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

TComponentWatch::TComponentWatch(const TComponent& component) : component_(&component), next_(component.watches_) {
  component.watches_ = this;
}

// A freed component has cleared component_ and must not be touched. Otherwise the head moves on to
// next_, which is right only while watches end in reverse order.
TComponentWatch::~TComponentWatch() {
  if (component_) component_->watches_ = next_;
}

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

void TComponent::operator delete(TComponent* component, std::destroying_delete_t) {
  // The address of the whole object, which may differ from the TComponent part. It must be taken
  // before the destructor ends the object's dynamic type.
  void* storage = dynamic_cast<void*>(component);
  component->Destroying();
  component->~TComponent();
  ::operator delete(storage);
}

// Watches are cleared first, so that running handlers see the end. Each link is taken off both
// lists before its partner is told. The loop over owned components ends because each one's
// destructor removes itself from components_ through RemoveComponent.
TComponent::~TComponent() {
  for (TComponentWatch* watch = watches_; watch; watch = watch->next_) watch->component_ = nullptr;
  Destroying();
  while (!freeNotifies_.empty()) {
    TComponent* other = freeNotifies_.back();
    freeNotifies_.pop_back();
    Erase(other->freeNotifies_, this);
    other->Notification(this, opRemove);
  }
  while (!components_.empty()) delete components_.back();
  if (owner_) owner_->RemoveComponent(this);
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  // Unnamed components have an empty name, so an empty search would find the first of them.
  if (name.empty()) return nullptr;
  const auto found = std::find_if(components_.begin(), components_.end(),
                                  [&name](const TComponent* c) { return SameAsciiText(c->Name(), name); });
  return found == components_.end() ? nullptr : *found;
}

void TComponent::InsertComponent(TComponent* component) {
  if (component->owner_) component->owner_->RemoveComponent(component);
  components_.push_back(component);
  component->owner_ = this;
  SendNotification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  // Sent while the component is still in the list and still has its owner.
  SendNotification(component, opRemove);
  Erase(components_, component);
  component->owner_ = nullptr;
}

void TComponent::SetName(const std::string& name) { name_ = name; }

void TComponent::Destroying() {
  // Destroying runs again from the destructors after delete has called it; the flag makes the
  // repeats cheap.
  if (state_ & csDestroying) return;
  state_ |= csDestroying;
  for (TComponent* component : components_) component->Destroying();
}

void TComponent::SetDesigning(bool designing) {
  state_ = designing ? state_ | csDesigning : state_ & ~csDesigning;
  for (TComponent* component : components_) component->SetDesigning(designing);
}

void TComponent::BeginLoading() { state_ |= csLoading | csReading; }

void TComponent::Loaded() { state_ &= ~(csLoading | csReading); }

void TComponent::FreeNotification(TComponent* other) {
  if (!other || other == this) return;
  // Checking one side is enough, as both lists are changed together.
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), other) == freeNotifies_.end()) {
    freeNotifies_.push_back(other);
    other->freeNotifies_.push_back(this);
  }
}

void TComponent::RemoveFreeNotification(TComponent* other) {
  Erase(freeNotifies_, other);
  if (other) Erase(other->freeNotifies_, this);
}

void TComponent::Notification(TComponent*, TOperation) {}

// The owner and everything it owns hear of insertions and removals.
void TComponent::SendNotification(TComponent* component, TOperation operation) {
  Notification(component, operation);
  for (TComponent* owned : components_)
    if (owned != component) owned->Notification(component, operation);
}
