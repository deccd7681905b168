/*
 * Recycles heap objects so that repeated short uses need not allocate each time. ObjectPool keeps
 * ownership in one list and raw pointers to the idle objects in another, so an address stays valid
 * for the pool's whole life. Callers either pair Get with Release or hold a PooledObject, which
 * releases at scope end. The static pools share one function-local ObjectPool per type, and the
 * container ones empty what comes back.
 */
#pragma once
// Object pools. A pool owns every object it ever made; Get hands out an idle
// one (or a new one), Release takes it back. Releasing the same object twice
// is not checked.
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace game {

template <class T>
class ObjectPool {
 public:
  using Action = std::function<void(T*)>;
  explicit ObjectPool(Action onGet = nullptr, Action onRelease = nullptr)
      : _onGet(std::move(onGet)), _onRelease(std::move(onRelease)) {}

  class PooledObject {
   public:
    PooledObject(ObjectPool* pool, T* obj) : _pool(pool), _obj(obj) {}
    // The source must forget the pool, or both destructors would release the same object and it
    // would sit in _idle twice.
    PooledObject(PooledObject&& o) noexcept : _pool(o._pool), _obj(o._obj) { o._pool = nullptr; }
    PooledObject(const PooledObject&) = delete;
    PooledObject& operator=(const PooledObject&) = delete;
    PooledObject& operator=(PooledObject&&) = delete;
    ~PooledObject() { Dispose(); }
    // May be called early: _pool is then null, so a second call or the destructor does nothing.
    void Dispose() {
      if (_pool) _pool->Release(_obj);
      _pool = nullptr;
    }

   private:
    ObjectPool* _pool;
    T* _obj;
  };

  // Takes the most recently released object first. It keeps the state of its last use unless a
  // hook resets it.
  T* Get() {
    T* obj;
    if (!_idle.empty()) {
      obj = _idle.back();
      _idle.pop_back();
    } else {
      // Held through unique_ptr, so growth of _all moves the pointers and not the objects callers
      // hold.
      _all.push_back(std::make_unique<T>());
      obj = _all.back().get();
    }
    if (_onGet) _onGet(obj);
    return obj;
  }
  // Keep the returned guard: if it is discarded, it dies with the statement and out is already
  // idle again.
  PooledObject Get(T*& out) {
    out = Get();
    return PooledObject(this, out);
  }
  void Release(T* obj) {
    if (!obj) return;
    // The hook runs before the object becomes idle, so a Get made inside it cannot hand out the
    // object being reset.
    if (_onRelease) _onRelease(obj);
    _idle.push_back(obj);
  }

  int countAll() const { return static_cast<int>(_all.size()); }
  int countInactive() const { return static_cast<int>(_idle.size()); }
  int countActive() const { return countAll() - countInactive(); }

 private:
  std::vector<std::unique_ptr<T>> _all;
  std::vector<T*> _idle;
  Action _onGet, _onRelease;
};

template <class T>
class GenericPool {
 public:
  static T* Get() { return Pool().Get(); }
  static typename ObjectPool<T>::PooledObject Get(T*& out) { return Pool().Get(out); }
  static void Release(T* obj) { Pool().Release(obj); }
  static ObjectPool<T>& Pool() {
    static ObjectPool<T> p;
    return p;
  }
};

template <class T>
class UnsafeGenericPool : public GenericPool<T> {};

namespace pooldetail {
// Keyed by the container type, so Get and Release of ListPool<int> meet in the same pool. Clearing
// a vector keeps its capacity, which the next user inherits.
template <class C>
ObjectPool<C>& ClearingPool() {
  static ObjectPool<C> p(nullptr, [](C* c) { c->clear(); });
  return p;
}
}  // namespace pooldetail

template <class T>
class ListPool {
 public:
  using Type = std::vector<T>;
  static Type* Get() { return pooldetail::ClearingPool<Type>().Get(); }
  static typename ObjectPool<Type>::PooledObject Get(Type*& out) { return pooldetail::ClearingPool<Type>().Get(out); }
  static void Release(Type* v) { pooldetail::ClearingPool<Type>().Release(v); }
};

template <class T>
class HashSetPool {
 public:
  using Type = std::unordered_set<T>;
  static Type* Get() { return pooldetail::ClearingPool<Type>().Get(); }
  static typename ObjectPool<Type>::PooledObject Get(Type*& out) { return pooldetail::ClearingPool<Type>().Get(out); }
  static void Release(Type* v) { pooldetail::ClearingPool<Type>().Release(v); }
};

template <class K, class V>
class DictionaryPool {
 public:
  using Type = std::unordered_map<K, V>;
  static Type* Get() { return pooldetail::ClearingPool<Type>().Get(); }
  static typename ObjectPool<Type>::PooledObject Get(Type*& out) { return pooldetail::ClearingPool<Type>().Get(out); }
  static void Release(Type* v) { pooldetail::ClearingPool<Type>().Release(v); }
};

}  // namespace game
