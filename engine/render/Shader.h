#pragma once
// A GLSL program. Sources are written in the GLES 3.0 subset without a
// #version line; the right one ("#version 330 core" on desktop, "#version 300
// es" on phones) and default precisions are prepended. Other modules (the UI)
// may compile their own shaders with it.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/MathTypes.h"

namespace eng {

class Shader {
 public:
  // Absent, with the compiler log reported as an error, when it fails.
  static std::unique_ptr<Shader> Compile(const std::string& name, const std::string& vertexSrc,
                                         const std::string& fragmentSrc);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  void Use() const;
  unsigned Program() const { return _program; }
  int Location(const char* uniform);

  void Set(const char* name, int v);
  void Set(const char* name, float v);
  void Set(const char* name, Vec2 v);
  void Set(const char* name, Vec3 v);
  void Set(const char* name, Vec4 v);
  void Set(const char* name, const Mat4& m);

 private:
  Shader() = default;
  unsigned _program = 0;
  std::string _name;
  std::unordered_map<std::string, int> _locations;
};

}  // namespace eng
