#include "engine/platform/gl/gpu_cache.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine::gl {
namespace {

void upload_mesh(GpuMesh& g, const Mesh& m) {
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vertex_buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(Vertex)),
               m.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.index_buffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)), m.indices.data(),
               GL_STATIC_DRAW);
  auto attribute = [](GLuint slot, GLint size, size_t offset) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offset));
  };
  attribute(kPosition, 3, offsetof(Vertex, position));
  attribute(kNormal, 3, offsetof(Vertex, normal));
  attribute(kUv, 2, offsetof(Vertex, uv));
  if (m.colors.size() == m.vertices.size()) {
    glBindBuffer(GL_ARRAY_BUFFER, g.color_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.colors.size() * sizeof(glm::vec4)),
                 m.colors.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);
  } else {
    glDisableVertexAttribArray(kColor);  // the white the renderer sets as the attribute's value
  }
  for (GLuint slot = kModel; slot < kNormalMatrix + 3; ++slot) {
    glEnableVertexAttribArray(slot);
    glVertexAttribDivisor(slot, 1);
  }
  glBindVertexArray(0);
  g.index_count = static_cast<GLsizei>(m.indices.size());
  g.version = m.version();
}

int mip_levels(int width, int height) {
  int levels = 1;
  while ((width | height) >> levels) ++levels;
  return levels;
}

// Every level down to 1x1, halved on the CPU (the software driver's own mipmap
// generation takes several times as long), into storage made once at its full size.
// Returns the 1x1 level: the texture's average colour.
glm::vec4 upload_mip_chain(const Texture& t, bool storage_made) {
  int w = t.width(), h = t.height();
  if (!storage_made) glTexStorage2D(GL_TEXTURE_2D, mip_levels(w, h), GL_RGBA8, w, h);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
  std::vector<std::uint8_t> level;
  const std::vector<std::uint8_t>* above = &t.pixels();
  for (int n = 1; w > 1 || h > 1; ++n) {
    level = half_size_rgba(*above, w, h);
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
    glTexSubImage2D(GL_TEXTURE_2D, n, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    above = &level;
  }
  const std::vector<std::uint8_t>& last = *above;
  if (last.size() < 4) return glm::vec4(1.0f);
  return glm::vec4(last[0], last[1], last[2], last[3]) / 255.0f;
}

void upload_pixels(GpuTexture& g, const Texture& t) {
  glBindTexture(GL_TEXTURE_2D, g.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  g.average = upload_mip_chain(t, g.version != 0);
  const GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.nearest ? GL_NEAREST : GL_LINEAR);
  // Bilinear in the nearest mip level: blending two levels doubles the cost of every lookup on
  // the software driver, for a difference hardly seen.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  t.nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST);
  g.version = t.version();
}

void make_render_target(GpuTexture& g, const Texture& t) {
  glBindTexture(GL_TEXTURE_2D, g.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glGenRenderbuffers(1, &g.depth_buffer);
  glBindRenderbuffer(GL_RENDERBUFFER, g.depth_buffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width(), t.height());
  // May be made in the middle of drawing elsewhere: leave that target as it was.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_SCISSOR_TEST);
  glGenFramebuffers(1, &g.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth_buffer);
  // Starts cleared, so a view shown before its camera first draws is not garbage.
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (scissor) glEnable(GL_SCISSOR_TEST);
  g.version = t.version();
}

void free_texture(const GpuTexture& g) {
  if (g.framebuffer) glDeleteFramebuffers(1, &g.framebuffer);
  if (g.depth_buffer) glDeleteRenderbuffers(1, &g.depth_buffer);
  glDeleteTextures(1, &g.texture);
}

void free_mesh(const GpuMesh& g) {
  glDeleteVertexArrays(1, &g.vao);
  glDeleteBuffers(1, &g.vertex_buffer);
  glDeleteBuffers(1, &g.index_buffer);
  glDeleteBuffers(1, &g.color_buffer);
}

}  // namespace

GpuCache::GpuCache() : white_(generate_texture("white")) {}

GpuCache::~GpuCache() {
  for (auto& [id, g] : meshes_) free_mesh(g);
  // A renderer also goes when the game quits: the pixels it let go are made again only when a
  // texture is drawn next, never here.
  for (auto& [id, g] : textures_) free_texture(g);
}

const GpuMesh& GpuCache::mesh(const std::shared_ptr<Mesh>& mesh) {
  auto [it, made] = meshes_.try_emplace(mesh->id());
  GpuMesh& g = it->second;
  if (made) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vertex_buffer);
    glGenBuffers(1, &g.index_buffer);
    glGenBuffers(1, &g.color_buffer);
    g.source = mesh;
  }
  if (g.version != mesh->version()) upload_mesh(g, *mesh);
  return g;
}

GpuTexture& GpuCache::texture_entry(const std::shared_ptr<Texture>& texture) {
  auto [it, made] = textures_.try_emplace(texture->id());
  GpuTexture& g = it->second;
  if (made) {
    glGenTextures(1, &g.texture);
    g.source = texture;
    if (texture->render_target()) make_render_target(g, *texture);
  }
  if (!texture->render_target() && g.version != texture->version()) {
    upload_pixels(g, *texture);
    texture->release_pixels();  // the GPU holds the image; the painter makes it again if asked
  }
  return g;
}

GLuint GpuCache::texture(const std::shared_ptr<Texture>& texture) {
  return texture_entry(texture ? texture : white_).texture;
}

glm::vec4 GpuCache::average_color(const std::shared_ptr<Texture>& texture) {
  return texture_entry(texture ? texture : white_).average;
}

GLuint GpuCache::framebuffer(const std::shared_ptr<Texture>& target) {
  return texture_entry(target).framebuffer;
}

void GpuCache::prune() {
  std::erase_if(meshes_, [](auto& entry) {
    if (!entry.second.source.expired()) return false;
    free_mesh(entry.second);
    return true;
  });
  std::erase_if(textures_, [](auto& entry) {
    if (!entry.second.source.expired()) return false;
    free_texture(entry.second);
    return true;
  });
}

}  // namespace engine::gl
