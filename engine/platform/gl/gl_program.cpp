/*
 * Builds an OpenGL program from vertex and fragment source and sets its uniforms by name. A failed
 * compile or link throws with the driver's log, so a constructed Program holds a linked id_. The
 * set overloads write to whichever program is in use, so this one must be made current first.
 */
#include "engine/platform/gl/gl_program.h"

#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <vector>

namespace engine::gl {
namespace {

GLuint compile(GLenum stage, std::string_view source) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.data();
  // A string_view need not end in a null character, so the length is passed along.
  const auto length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  GLint size = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &size);
  // At least one zeroed char, so an empty log still reads as a valid empty string.
  std::vector<char> log(static_cast<size_t>(std::max(size, 1)));
  glGetShaderInfoLog(shader, size, nullptr, log.data());
  glDeleteShader(shader);
  throw std::runtime_error(std::string("shader does not compile: ") + log.data());
}

}  // namespace

Program::Program(std::string_view vertex_source, std::string_view fragment_source) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertex_source);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_source);
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // An attached shader is only marked for deletion here and goes when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok) return;
  GLint size = 0;
  glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &size);
  std::vector<char> log(static_cast<size_t>(std::max(size, 1)));
  glGetProgramInfoLog(id_, size, nullptr, log.data());
  // The destructor does not run when a constructor throws, so the program is deleted by hand.
  glDeleteProgram(id_);
  throw std::runtime_error(std::string("shader program does not link: ") + log.data());
}

Program::~Program() {
  glDeleteProgram(id_);
}

GLint Program::location(const char* name) {
  auto it = locations_.find(name);
  // A name the program lacks is cached as -1, which glUniform calls silently ignore.
  if (it == locations_.end()) it = locations_.emplace(name, glGetUniformLocation(id_, name)).first;
  return it->second;
}

void Program::set(const char* name, int v) {
  glUniform1i(location(name), v);
}
void Program::set(const char* name, float v) {
  glUniform1f(location(name), v);
}
void Program::set(const char* name, glm::vec2 v) {
  glUniform2fv(location(name), 1, glm::value_ptr(v));
}
void Program::set(const char* name, glm::vec3 v) {
  glUniform3fv(location(name), 1, glm::value_ptr(v));
}
void Program::set(const char* name, glm::vec4 v) {
  glUniform4fv(location(name), 1, glm::value_ptr(v));
}
void Program::set(const char* name, const glm::mat4& v) {
  // No transpose: glm stores matrices by column, as OpenGL expects.
  glUniformMatrix4fv(location(name), 1, GL_FALSE, glm::value_ptr(v));
}

}  // namespace engine::gl
