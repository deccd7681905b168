#pragma once
// Base of everything that lives in a scene. Each object owns a life token;
// Ref<T> holds the token weakly, so a reference reads as absent as soon as the
// object has been destroyed and nothing dangles.
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint64_t InstanceId() const { return _instanceId; }
  // True once Destroy was asked for (the object goes at the end of the frame).
  bool IsPendingDestroy() const { return _pendingDestroy; }

  const std::weak_ptr<void> LifeToken() const { return _token; }

 protected:
  friend class World;
  friend struct WorldInternals;
  bool _pendingDestroy = false;

 private:
  std::shared_ptr<char> _token;
  uint64_t _instanceId;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : _ptr(p) {
    if (p) _token = static_cast<const Object*>(p)->LifeToken();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(o.Get()) {}

  T* Get() const { return (_ptr && !_token.expired()) ? _ptr : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() {
    _ptr = nullptr;
    _token.reset();
  }
  // The raw pointer the reference was made with, even if the target is gone.
  T* Raw() const { return _ptr; }

 private:
  T* _ptr = nullptr;
  std::weak_ptr<void> _token;
};

}  // namespace eng
