/*
 * Gives each object a life token and the next instance id.
 */
#include "engine/core/Object.h"

namespace eng {
namespace {
uint64_t g_nextInstanceId = 1;
}

Object::Object() : _token(std::make_shared<char>(0)), _instanceId(g_nextInstanceId++) {}
Object::~Object() = default;

}  // namespace eng
