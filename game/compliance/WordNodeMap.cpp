/*
 * Keeps a tree node's children in one block of exactly the needed size, rebuilt for each new key.
 */
#include <cstring>
#include <type_traits>

#include "game/compliance/WordNode.h"

namespace game {

// AddNode moves records with memcpy, nested maps included; an owning member would break that.
static_assert(std::is_trivially_copyable_v<WordNodeKeyValue>);

WordNodeKeyValue* WordNodeMap::TryGetNodeKeyValue(char16_t key) const {
  for (int32_t i = 0; i < size; ++i) {
    auto* e = wordNodes.At<WordNodeKeyValue>(i);
    if (e->key == key) return e;
  }
  return nullptr;
}

WordNodeKeyValue* WordNodeMap::AddNode(char16_t key, char16_t word) {
  if (auto* existing = TryGetNodeKeyValue(key)) return existing;
  auto grown = UnmanagedArray::Allocate<WordNodeKeyValue>(static_cast<size_t>(size) + 1);
  if (size > 0) std::memcpy(grown.memory, wordNodes.memory, static_cast<size_t>(size) * sizeof(WordNodeKeyValue));
  auto* added = grown.At<WordNodeKeyValue>(size);
  *added = WordNodeKeyValue{key, WordNode{word, false, {}}};
  // Frees the old block only, as the copied records still refer to the same child blocks. Entry
  // pointers obtained from this map earlier are now invalid.
  wordNodes.Free();
  wordNodes = grown;
  ++size;
  return added;
}

void WordNodeMap::Destroy() {
  // Children go first: their block addresses are stored in the block freed next.
  for (int32_t i = 0; i < size; ++i) wordNodes.At<WordNodeKeyValue>(i)->value.wordNodeMap.Destroy();
  wordNodes.Free();
  size = 0;
}

}  // namespace game
