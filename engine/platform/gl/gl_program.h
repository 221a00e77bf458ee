#pragma once
// A linked GLSL program with its uniform locations looked up by name once.
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::gl {

class Program {
 public:
  // Compiles and links; throws std::runtime_error with the driver's log on failure.
  Program(std::string_view vertex_source, std::string_view fragment_source);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program();

  void use() const { glUseProgram(id_); }
  GLuint id() const { return id_; }

  void set(const char* name, int v);
  void set(const char* name, float v);
  void set(const char* name, glm::vec2 v);
  void set(const char* name, glm::vec3 v);
  void set(const char* name, glm::vec4 v);
  void set(const char* name, const glm::mat4& v);

 private:
  GLint location(const char* name);
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine::gl
