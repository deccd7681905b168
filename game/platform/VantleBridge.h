#pragma once
// The bridge to the game's own Android layer (the Java object that
// `VantleSdk.GetInstance` answers). There is no such layer on the desktop:
// the object is absent and every call is logged and does nothing.
#include <string>
#include <vector>

#include "game/foundation/Singleton.h"

namespace game {

class VantleBridge : public Singleton<VantleBridge> {
 public:
  static constexpr const char* C_JavaClass = "VantleSdk";

  // The Java object; absent in every desktop build.
  void* VantlebridgeJava() const { return nullptr; }

  // Calls a method of the Java object: here always a logged no-op (false).
  bool Call(const std::string& method, const std::vector<std::string>& args);
};

}  // namespace game
