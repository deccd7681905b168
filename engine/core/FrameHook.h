#pragma once
#include <cstdint>

namespace eng {

// The hooks every frame calls on every component (Component, TypeInfo).
enum class FrameHook : uint8_t { Update = 0, FixedUpdate = 1, LateUpdate = 2, OnGUI = 3 };

}  // namespace eng
