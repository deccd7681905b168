#pragma once
// Multicast notification: subscribe returns a token for unsubscribing.
// Handlers added or removed while raising take effect on the next raise.
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  int Subscribe(Handler h) {
    int id = ++_nextId;
    _handlers.push_back({id, std::move(h)});
    return id;
  }
  void Unsubscribe(int id) {
    for (auto it = _handlers.begin(); it != _handlers.end(); ++it)
      if (it->first == id) {
        _handlers.erase(it);
        return;
      }
  }
  void Clear() { _handlers.clear(); }
  int Count() const { return static_cast<int>(_handlers.size()); }

  void Invoke(Args... args) const {
    auto copy = _handlers;
    for (auto& [id, h] : copy)
      if (h) h(args...);
  }

 private:
  std::vector<std::pair<int, Handler>> _handlers;
  int _nextId = 0;
};

}  // namespace eng
