#pragma once
// A block of fixed-size records from the system allocator, released
// explicitly. The word tree keeps its child lists in these so that a list of
// thousands of words is a few thousand plain blocks and nothing else.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace game {

struct UnmanagedArray {
  size_t length = 0;
  size_t elementSize = 0;
  void* memory = nullptr;

  // Elements must be trivially copyable: they are moved with memcpy.
  template <class T>
  static UnmanagedArray Allocate(size_t length) {
    UnmanagedArray a;
    a.length = length;
    a.elementSize = sizeof(T);
    if (length > 0) {
      a.memory = std::calloc(length, sizeof(T));
      if (!a.memory) throw std::bad_alloc();
    }
    return a;
  }

  template <class T>
  T* At(size_t i) const {
    return reinterpret_cast<T*>(static_cast<char*>(memory) + i * elementSize);
  }

  void Free() {
    std::free(memory);
    memory = nullptr;
    length = 0;
  }
};

}  // namespace game
