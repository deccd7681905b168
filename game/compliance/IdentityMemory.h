#pragma once
// The real-name identity in memory. Copies of it pass through the form, the
// request body, the HTTP worker and freed heap, more than can all be wiped,
// so from the first moment an identity is held the process is made
// non-dumpable: the kernel writes no core file for it and no other process of
// the user may attach to it or read its memory. This stays so for the rest of
// the run (freed copies may still lie in the heap); the crash reporter keeps
// writing its reports, which hold a stack trace and no memory. The copies the
// game owns are wiped as soon as they are no longer needed.
#include <string>

namespace game {

class IdentityMemory {
 public:
  // Call before an identity enters memory (loaded, typed or given); cheap
  // once done.
  static void Hold();
  static bool Held();
  // Overwrites the text's whole buffer and empties it.
  static void Wipe(std::string& text);
};

}  // namespace game
