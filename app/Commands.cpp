// Sub-commands that live in app/ itself.
#include "app/AppOptions.h"
#include "app/KvCommand.h"

namespace {
const bool S_CommandsRegistered = [] {
  app::AddRawCommand("kv", RunKvCommand, "kv list|get KEY|set KEY VALUE|del KEY [--data-dir DIR]");
  return true;
}();
}  // namespace
