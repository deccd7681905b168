#pragma once
// The word tree's records: a node holds one UTF-16 code unit, whether a
// listed word ends there, and its children in insertion order.
#include <cstdint>

#include "game/compliance/UnmanagedArray.h"

namespace game {

struct WordNodeKeyValue;

struct WordNodeMap {
  UnmanagedArray wordNodes;  // of WordNodeKeyValue
  int32_t size = 0;

  // Linear scan in the order the children were added; null when absent.
  WordNodeKeyValue* TryGetNodeKeyValue(char16_t key) const;
  // Grows the block by one record and returns the new entry. A key that is
  // already there is returned as it is (its subtree is kept).
  WordNodeKeyValue* AddNode(char16_t key, char16_t word);
  // Frees every block below this map, depth first, then its own.
  void Destroy();
};

struct WordNode {
  char16_t word = 0;
  bool isEnd = false;
  WordNodeMap wordNodeMap;
};

struct WordNodeKeyValue {
  char16_t key = 0;
  WordNode value;
};

}  // namespace game
