/*
 * Builds GLSL programs from a vertex and a fragment source and feeds their uniforms. Compile puts
 * the version header in front of both sources, compiles and links them, and hands out a Shader
 * only when every step worked. The Set overloads find locations through a cache kept per program,
 * then write to whichever program is current, so Use comes before Set.
 */
#include "engine/render/Shader.h"

#include "engine/render/Gl.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace {

std::string Header() {
  // Desktop contexts take 330 core; GLES contexts 300 es. The sources are the
  // common subset: layout locations on inputs/outputs, no uniform bindings.
  bool es = !IsDesktopGl();
  // GLSL ES gives fragment shaders no default precision for float or sampler2DShadow, so without
  // these lines a shader using either would not compile there.
  return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
            : "#version 330 core\n";
}

// Answers 0 on failure, a name GL does not give to a real shader, so callers can test the result
// directly.
unsigned CompileStage(GLenum type, const std::string& src, const std::string& name) {
  unsigned s = glCreateShader(type);
  std::string full = Header() + src;
  const char* p = full.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
    Log::Error("shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + " failed: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

std::unique_ptr<Shader> Shader::Compile(const std::string& name, const std::string& vs, const std::string& fs) {
  unsigned v = CompileStage(GL_VERTEX_SHADER, vs, name);
  if (!v) return nullptr;
  unsigned f = CompileStage(GL_FRAGMENT_SHADER, fs, name);
  if (!f) {
    glDeleteShader(v);
    return nullptr;
  }
  unsigned p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // The stages stay attached, so GL only marks them here and frees them together with the program,
  // on the success path and the failed link alike.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    glGetProgramInfoLog(p, sizeof(log) - 1, nullptr, log);
    Log::Error("shader " + name + " link failed: " + log);
    glDeleteProgram(p);
    return nullptr;
  }
  std::unique_ptr<Shader> s(new Shader());
  s->_program = p;
  s->_name = name;
  return s;
}

Shader::~Shader() {
  // The renderer frees its shaders before the context goes.
  if (_program && Renderer::HasContext()) glDeleteProgram(_program);
}

void Shader::Use() const { glUseProgram(_program); }

// A name the linker dropped or never saw gives -1, which is cached too; glUniform calls ignore -1,
// so setting an unused uniform does nothing.
int Shader::Location(const char* uniform) {
  auto it = _locations.find(uniform);
  if (it != _locations.end()) return it->second;
  int loc = glGetUniformLocation(_program, uniform);
  _locations.emplace(uniform, loc);
  return loc;
}

// Samplers go through this overload as well: the value is the texture unit, such as 2 for a
// texture bound with Bind(2).
void Shader::Set(const char* n, int v) { glUniform1i(Location(n), v); }
void Shader::Set(const char* n, float v) { glUniform1f(Location(n), v); }
void Shader::Set(const char* n, Vec2 v) { glUniform2f(Location(n), v.x, v.y); }
void Shader::Set(const char* n, Vec3 v) { glUniform3f(Location(n), v.x, v.y, v.z); }
void Shader::Set(const char* n, Vec4 v) { glUniform4f(Location(n), v.x, v.y, v.z, v.w); }
void Shader::Set(const char* n, const Mat4& m) { glUniformMatrix4fv(Location(n), 1, GL_FALSE, glm::value_ptr(m)); }

}  // namespace eng
