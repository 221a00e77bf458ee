#pragma once
// GPU copies of meshes and textures, made on first use, refreshed when their
// version changes and freed once nothing holds the original any more.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine::gl {

// Vertex attribute slots shared by the mesh shaders.
enum Attribute : GLuint {
  kPosition = 0,
  kNormal = 1,
  kUv = 2,
  kModel = 3 /* 3..6, per instance */,
  kNormalMatrix = 7 /* 7..9, per instance */,
  kColor = 10 /* per vertex where a mesh has colours, else white */
};

// What each instance of an instanced draw carries: its placement and the matrix that
// turns its normals (worked out once here rather than for every vertex).
struct Instance {
  glm::mat4 model;
  glm::mat3 normal;
};

struct GpuMesh {
  GLuint vao = 0;
  GLuint vertex_buffer = 0;
  GLuint index_buffer = 0;
  GLuint color_buffer = 0;
  GLsizei index_count = 0;
  std::uint64_t version = 0;
  std::weak_ptr<Mesh> source;
};

struct GpuTexture {
  GLuint texture = 0;
  GLuint framebuffer = 0;  // render targets only
  GLuint depth_buffer = 0;
  glm::vec4 average{1.0f};  // of every pixel (the smallest mip level); white for render targets
  std::uint64_t version = 0;
  std::weak_ptr<Texture> source;
};

class GpuCache {
 public:
  GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;
  ~GpuCache();

  const GpuMesh& mesh(const std::shared_ptr<Mesh>& mesh);
  // The GL texture of a texture; a plain white one for nullptr.
  GLuint texture(const std::shared_ptr<Texture>& texture);
  // The average colour of a texture's pixels; white for nullptr.
  glm::vec4 average_color(const std::shared_ptr<Texture>& texture);
  // The framebuffer that draws into a render target texture.
  GLuint framebuffer(const std::shared_ptr<Texture>& target);
  // Frees the copies of meshes and textures that are gone.
  void prune();

 private:
  GpuTexture& texture_entry(const std::shared_ptr<Texture>& texture);
  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
  std::unordered_map<std::uint64_t, GpuTexture> textures_;
  std::shared_ptr<Texture> white_;
};

}  // namespace engine::gl
