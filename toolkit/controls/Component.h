#pragma once
// Components: objects with an owner that frees them, a name and a tag.
// An owner frees the components it owns when it is freed; a component freed
// on its own leaves its owner's list. Components that asked to be told
// (FreeNotification) hear of each other's end through Notification.

#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "runtime/Object.h"


using TComponentState = unsigned;
constexpr TComponentState csLoading = 0x01;
constexpr TComponentState csReading = 0x02;
constexpr TComponentState csWriting = 0x04;
constexpr TComponentState csDestroying = 0x08;
constexpr TComponentState csDesigning = 0x10;

enum TOperation { opInsert, opRemove };

class TComponent;

// Notices the end of a component while one of its handlers runs. What a
// handler calls (the default handling, an event, a menu's command) may
// free the component; the handler then returns without touching it again.
// Watches live on the stack, so the newest watch of a component ends first.
class TComponentWatch {
public:
  explicit TComponentWatch(const TComponent& component);
  ~TComponentWatch();
  TComponentWatch(const TComponentWatch&) = delete;
  TComponentWatch& operator=(const TComponentWatch&) = delete;
  bool Freed() const { return component_ == nullptr; }

private:
  const TComponent* component_;
  TComponentWatch* next_;
  friend class TComponent;
};

class TComponent : public TPersistent {
public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;
  // Every delete of a component (by its owner, by a unique_ptr, by hand)
  // marks it and what it owns as being destroyed before any destructor
  // runs: no handler that a derived class gave its controls is reached
  // once that class's destructor has begun. A component on the stack is
  // marked by the destructors of the toolkit's classes only.
  void operator delete(TComponent* component, std::destroying_delete_t);
  // The allocation that delete above frees, and its release when a
  // constructor throws: the destroying delete cannot serve there, as no
  // object exists yet. Without them a new of a component has no matching
  // release in the class.
  static void* operator new(std::size_t size) { return ::operator new(size); }
  static void operator delete(void* storage) { ::operator delete(storage); }

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(static_cast<size_t>(index)); }
  // Names compare ignoring case; null when no owned component has the name.
  TComponent* FindComponent(const std::string& name) const;
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name);
  TComponentState ComponentState() const { return state_; }
  bool IsLoading() const { return (state_ & csLoading) != 0; }
  bool IsDestroying() const { return (state_ & csDestroying) != 0; }

  // Marks the component and what it owns as being destroyed.
  void Destroying();
  // Marks the component and what it owns as being designed (or not).
  void SetDesigning(bool designing);
  // Reading of stored properties starts; Loaded ends it.
  void BeginLoading();
  virtual void Loaded();

  // The component is told (Notification with opRemove) when other is freed.
  void FreeNotification(TComponent* other);
  void RemoveFreeNotification(TComponent* other);

  intptr_t Tag = 0;

protected:
  virtual void Notification(TComponent* component, TOperation operation);

private:
  void SendNotification(TComponent* component, TOperation operation);

  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> freeNotifies_;
  std::string name_;
  TComponentState state_ = 0;
  // The watches of handlers running now, newest first.
  mutable TComponentWatch* watches_ = nullptr;

  friend class TComponentWatch;
};
