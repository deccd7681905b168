#pragma once
// The render module's lists of enabled components (renderers, cameras,
// lights, particle systems): O(1) add and remove through a stored index.
#include <vector>

namespace eng::renderdetail {

template <class T>
void ListAdd(std::vector<T*>& list, T* c, int& index) {
  if (index >= 0) return;
  index = static_cast<int>(list.size());
  list.push_back(c);
}

template <class T, class IndexOf>
void ListRemove(std::vector<T*>& list, T* c, int& index, IndexOf indexOf) {
  if (index < 0 || index >= static_cast<int>(list.size()) || list[index] != c) {
    index = -1;
    return;
  }
  T* last = list.back();
  list[index] = last;
  indexOf(last) = index;
  list.pop_back();
  index = -1;
}

}  // namespace eng::renderdetail
