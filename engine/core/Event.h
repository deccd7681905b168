#pragma once
// Multicast notification.
//
//   Subscription s = evt.Subscribe(this, [this](int v) { ... });
//
// Subscribe answers a move-only Subscription: the handler stays subscribed
// while that object lives (keep it as a member of the subscriber) and until
// Reset. It holds the event weakly, so the event or the subscription may go
// first. A subscription made with an owner is also skipped (and dropped) once
// the owner is destroyed or marked for destruction, so a handler never runs on
// a dead `this`.
//
// During a raise an unsubscribe takes effect at once: a handler removed by an
// earlier handler of the same raise is not called. Handlers subscribed during
// a raise join when the outermost raise is over.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

namespace detail {
class EventCore {
 public:
  virtual ~EventCore() = default;
  virtual void Remove(uint64_t id) = 0;
  virtual bool Holds(uint64_t id) const = 0;
};
}  // namespace detail

class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<detail::EventCore> core, uint64_t id) : _core(std::move(core)), _id(id) {}
  Subscription(Subscription&& o) noexcept : _core(std::move(o._core)), _id(std::exchange(o._id, 0)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      _core = std::move(o._core);
      _id = std::exchange(o._id, 0);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  // Unsubscribes now (nothing if already ended).
  void Reset() {
    if (auto core = _core.lock()) core->Remove(_id);
    _core.reset();
    _id = 0;
  }
  // The event still lives and would call the handler (owner alive).
  bool Active() const {
    auto core = _core.lock();
    return core && core->Holds(_id);
  }

 private:
  std::weak_ptr<detail::EventCore> _core;
  uint64_t _id = 0;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : _core(std::make_shared<Core>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // The handler runs only while owner lives and is not marked for destruction.
  Subscription Subscribe(const Object* owner, Handler h) {
    Entry e{0, std::move(h), owner, owner ? owner->LifeToken() : std::weak_ptr<void>{}, owner != nullptr};
    return Add(std::move(e));
  }
  // For subscribers that are no scene object (modules, tools, tests): the
  // Subscription alone decides how long it lasts.
  Subscription Subscribe(Handler h) { return Add(Entry{0, std::move(h), nullptr, {}, false}); }

  void Clear() { _core->ClearAll(); }
  // Subscriptions whose handler would run.
  int Count() const { return _core->Live(); }

  void Invoke(Args... args) const {
    std::shared_ptr<Core> core = _core;  // a handler may destroy the event's holder
    core->Raise(args...);
  }

 private:
  struct Entry {
    uint64_t Id;  // 0: removed, waiting for compaction
    Handler H;
    const Object* Owner;
    std::weak_ptr<void> OwnerToken;
    bool Owned;

    bool OwnerGone() const { return Owned && (OwnerToken.expired() || Owner->IsPendingDestroy()); }
  };

  struct Core final : detail::EventCore {
    std::vector<Entry> Entries;
    std::vector<Entry> Added;  // subscribed during a raise
    uint64_t NextId = 0;
    int Depth = 0;
    bool Dirty = false;

    void Remove(uint64_t id) override {
      if (id == 0) return;
      for (auto* list : {&Entries, &Added})
        for (auto& e : *list)
          if (e.Id == id) {
            e.Id = 0;
            Dirty = true;
            if (Depth == 0) Settle();
            return;
          }
    }
    bool Holds(uint64_t id) const override {
      if (id == 0) return false;
      for (auto* list : {&Entries, &Added})
        for (auto& e : *list)
          if (e.Id == id) return !e.OwnerGone();
      return false;
    }
    void ClearAll() {
      for (auto& e : Entries) e.Id = 0;
      Added.clear();
      Dirty = true;
      if (Depth == 0) Settle();
    }
    int Live() const {
      int n = 0;
      for (auto* list : {&Entries, &Added})
        for (auto& e : *list)
          if (e.Id != 0 && !e.OwnerGone()) ++n;
      return n;
    }
    // Drops removed entries and lets in those added; only outside a raise, so
    // no handler is destroyed while it runs.
    void Settle() {
      if (Dirty) {
        std::erase_if(Entries, [](const Entry& e) { return e.Id == 0; });
        std::erase_if(Added, [](const Entry& e) { return e.Id == 0; });
        Dirty = false;
      }
      for (auto& e : Added) Entries.push_back(std::move(e));
      Added.clear();
    }
    void Raise(Args... args) {
      struct Guard {
        Core& C;
        ~Guard() {
          if (--C.Depth == 0) C.Settle();
        }
      } guard{*this};
      ++Depth;
      // Entries does not grow or shrink while Depth > 0, so indices and the
      // running handler stay valid.
      const size_t n = Entries.size();
      for (size_t i = 0; i < n; ++i) {
        Entry& e = Entries[i];
        if (e.Id == 0) continue;
        if (e.OwnerGone()) {
          e.Id = 0;
          Dirty = true;
          continue;
        }
        if (e.H) e.H(args...);
      }
    }
  };

  Subscription Add(Entry e) {
    e.Id = ++_core->NextId;
    uint64_t id = e.Id;
    if (_core->Depth > 0)
      _core->Added.push_back(std::move(e));
    else
      _core->Entries.push_back(std::move(e));
    return Subscription(_core, id);
  }

  std::shared_ptr<Core> _core;
};

}  // namespace eng
