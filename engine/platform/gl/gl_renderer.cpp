#include "engine/platform/gl/gl_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/core/game_object.h"
#include "engine/platform/gl/gl_program.h"
#include "engine/platform/gl/scene_target.h"
#include "engine/platform/gl/shaders.h"
#include "engine/platform/gl/shadow_map.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"

namespace engine {
namespace {

constexpr const char* kVersion = "#version 330 core\n";

std::string fragment(const char* body, const char* defines = "") {
  return std::string(kVersion) + defines + gl::shaders::kFogFunction + body;
}

// The mesh program with the variant's switches (see kMeshFragment).
std::unique_ptr<gl::Program> mesh_program(const char* defines) {
  return std::make_unique<gl::Program>(std::string(kVersion) + defines + gl::shaders::kMeshVertex,
                                       fragment(gl::shaders::kMeshFragment, defines));
}

// The six planes of a view, pointing inwards, from its view-projection matrix.
using Frustum = std::array<glm::vec4, 6>;

Frustum frustum_of(const glm::mat4& m) {
  const glm::vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                            {m[0][1], m[1][1], m[2][1], m[3][1]},
                            {m[0][2], m[1][2], m[2][2], m[3][2]},
                            {m[0][3], m[1][3], m[2][3], m[3][3]}};
  Frustum f = {row[3] + row[0], row[3] - row[0], row[3] + row[1],
               row[3] - row[1], row[3] + row[2], row[3] - row[2]};
  for (glm::vec4& p : f) p /= glm::length(glm::vec3(p));
  return f;
}

// Whether any of the box may lie inside: for each plane, its corner farthest along the plane's
// normal.
bool box_visible(const Frustum& f, const Bounds& b) {
  for (const glm::vec4& p : f) {
    const glm::vec3 far_corner(p.x > 0 ? b.max.x : b.min.x, p.y > 0 ? b.max.y : b.min.y,
                               p.z > 0 ? b.max.z : b.min.z);
    if (glm::dot(glm::vec3(p), far_corner) + p.w < 0.0f) return false;
  }
  return true;
}

// Cameras that draw into render targets go first, so the screen shows this frame's views.
std::vector<Camera*> cameras_in_order() {
  auto cameras = Camera::all_in_draw_order();
  std::stable_partition(cameras.begin(), cameras.end(),
                        [](const Camera* c) { return !c->target_texture.empty(); });
  return cameras;
}

const Material& default_material() {
  static const Material material("default");
  return material;
}

}  // namespace

GlRenderer::GlRenderer()
    : mesh_program_(mesh_program("")),
      shadowed_program_(mesh_program("#define SHADOWS\n")),
      plain_program_(mesh_program("#define PLAIN\n")),
      sky_program_(
          std::make_unique<gl::Program>(gl::shaders::kSkyVertex, gl::shaders::kSkyFragment)),
      sprite_program_(std::make_unique<gl::Program>(gl::shaders::kSpriteVertex,
                                                    fragment(gl::shaders::kSpriteFragment))),
      shadow_program_(
          std::make_unique<gl::Program>(gl::shaders::kShadowVertex, gl::shaders::kShadowFragment)),
      smooth_program_(
          std::make_unique<gl::Program>(gl::shaders::kSmoothVertex, gl::shaders::kSmoothFragment)),
      // Texels of the same size, so the frame's map starts as a copy of part of the still one.
      shadows_(std::make_unique<gl::ShadowMap>(1024, 40.0f)),
      still_shadows_(std::make_unique<gl::ShadowMap>(1536, 60.0f)),
      scene_target_(std::make_unique<gl::SceneTarget>()) {
  glGenBuffers(1, &instance_buffer_);
  glGenVertexArrays(1, &sky_vao_);
  glGenVertexArrays(1, &sprite_vao_);
  glGenBuffers(1, &sprite_buffer_);
  glBindVertexArray(sprite_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, sprite_buffer_);
  auto attribute = [](GLuint slot, GLint size, size_t offset) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<const void*>(offset));
  };
  attribute(0, 3, offsetof(SpriteVertex, position));
  attribute(1, 2, offsetof(SpriteVertex, uv));
  attribute(2, 4, offsetof(SpriteVertex, color));
  glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
  glDeleteBuffers(1, &instance_buffer_);
  glDeleteBuffers(1, &sprite_buffer_);
  glDeleteVertexArrays(1, &sprite_vao_);
  glDeleteVertexArrays(1, &sky_vao_);
}

void GlRenderer::render() {
  stats_ = {};
  if (!enabled) return;
  if (ui_prepare) ui_prepare(Screen::width(), Screen::height());
  glBindFramebuffer(GL_FRAMEBUFFER, screen_framebuffer());
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, Screen::width(), Screen::height());
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glVertexAttrib4f(gl::kColor, 1.0f, 1.0f, 1.0f, 1.0f);  // meshes without colours show white
  collect_items();
  draw_shadow_map();
  const SceneLook look = RenderSettings::current();
  for (const Camera* camera : cameras_in_order())
    if (due(*camera)) draw_camera(*camera, look);
  ++frame_;

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, Screen::width(), Screen::height());
  if (anti_aliasing) smooth_onto_screen();
  if (ui_pass) ui_pass(Screen::width(), Screen::height());
}

GLuint GlRenderer::screen_framebuffer() {
  return anti_aliasing ? scene_target_->framebuffer(Screen::width(), Screen::height()) : 0;
}

void GlRenderer::smooth_onto_screen() {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  smooth_program_->use();
  smooth_program_->set("u_scene", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene_target_->texture());
  glBindVertexArray(sky_vao_);  // attribute-free, like the sky's triangle
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

bool GlRenderer::due(const Camera& camera) {
  const auto target = camera.target();
  if (!target || camera.redraw_every <= 1) return true;
  auto [it, first] = target_drawn_at_.try_emplace(target->id(), frame_);
  if (first || frame_ - it->second >= static_cast<std::uint64_t>(camera.redraw_every)) {
    it->second = frame_;
    return true;
  }
  return false;
}

void GlRenderer::prepare_for(Scene& scene) {
  if (!enabled) return;
  // Nothing in the scene is switched on yet: only what will show once it is counts.
  for (const MeshRenderer* r : scene.find_components<MeshRenderer>(true)) {
    if (!r->enabled() || !r->game_object()->active_in_hierarchy()) continue;
    for (const auto& m : r->materials)
      if (m && m->shader_kind() != ShaderKind::unlit_color) cache_.texture(m->main_texture());
  }
}

void GlRenderer::end_frame() {
  cache_.prune();
}

void GlRenderer::collect_items() {
  items_.clear();
  // The scene's switched-on renderers, without walking the switched-off ones.
  const Scene& scene = Engine::get().scene();
  std::vector<MeshRenderer*>& renderers = renderers_;
  renderers.clear();
  for (MeshRenderer* r : MeshRenderer::switched_on())
    if (r->game_object() && &r->game_object()->scene() == &scene) renderers.push_back(r);
  if (static_batching) batches_.refresh(renderers);
  for (const MeshRenderer* r : renderers) {
    if (!r->mesh || r->mesh->indices.empty() || (static_batching && batches_.holds(*r))) continue;
    const glm::mat4 model = r->transform().local_to_world();
    const Bounds bounds = r->world_bounds();
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
    const bool alone = r->materials.size() <= 1;
    if (r->materials.empty())
      items_.push_back({&default_material(), &r->mesh, model, bounds, 1, mirrored, false, alone});
    for (const auto& m : r->materials)
      items_.push_back(
          {m ? m.get() : &default_material(), &r->mesh, model, bounds, 1, mirrored, false, alone});
  }
  if (!static_batching) return;
  for (const gl::StaticBatches::Chunk& chunk : batches_.chunks()) {
    keep_on_gpu_only(chunk.mesh);
    items_.push_back({chunk.material.get(), &chunk.mesh, glm::mat4(1.0f), chunk.bounds,
                      chunk.objects, false, true, true, chunk.first_index, chunk.index_count});
  }
}

std::size_t GlRenderer::indices_of(const Item& item) {
  return item.still ? item.index_count : (*item.mesh)->indices.size();
}

// A merged mesh is only ever drawn, and the batches merge it anew whenever they change (or the
// renderer is made again): once the GPU holds it, the CPU copy goes.
void GlRenderer::keep_on_gpu_only(const std::shared_ptr<Mesh>& merged) {
  if (merged->vertices.empty()) return;
  cache_.mesh(merged);
  std::vector<Vertex>().swap(merged->vertices);
  std::vector<std::uint32_t>().swap(merged->indices);
  std::vector<glm::vec4>().swap(merged->colors);
}

void GlRenderer::draw_shadow_map() {
  shadow_strength_ = 0.0f;
  const Light* light = Light::main();
  const Camera* eye = Camera::main();
  if (!light || !light->shadows || light->shadow_strength <= 0.0f || !eye) return;
  shadow_strength_ = std::min(light->shadow_strength, 1.0f);
  const glm::vec3 focus =
      gl::ShadowMap::focus(eye->transform().position(), eye->transform().forward());
  const glm::vec3 direction = light->direction();
  // The still scenery's map is drawn again only once the view nears its edge, the sun turns or
  // the merged scenery changes. Each frame's map starts as a copy of its part of it, and only
  // what moves is drawn over that: the views then look up one map, not two.
  const bool still_changed = batches_.builds() != still_shadows_built_;
  if (still_changed || !still_shadows_->covers(focus, shadows_->half_width(), direction)) {
    still_shadows_->aim(focus, direction);
    still_shadows_built_ = batches_.builds();
    still_shadows_->begin();
    draw_casters(*still_shadows_, true);
    ++stats_.shadow_maps;
  }
  shadows_->aim_inside(*still_shadows_, focus);
  shadows_->begin_from(*still_shadows_);
  draw_casters(*shadows_, false);
  ++stats_.shadow_maps;
}

void GlRenderer::draw_casters(const gl::ShadowMap& map, bool still) {
  const Frustum frustum = frustum_of(map.view_projection());
  std::vector<const Item*> casters;
  for (const Item& item : items_)
    if (item.still == still && !item.material->transparent() && box_visible(frustum, item.bounds))
      casters.push_back(&item);
  std::stable_sort(casters.begin(), casters.end(), [](const Item* a, const Item* b) {
    return (*a->mesh)->id() < (*b->mesh)->id();
  });
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // Only the faces turned away from the sun: a closed shape casts the same shadow, and ground,
  // roads and roofs facing the sun are not drawn into the map at all. The light's view does
  // not mirror as a camera's does, so its front faces wind counter-clockwise.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  front_face_ = GL_CCW;
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  shadow_program_->use();
  shadow_program_->set("u_view_projection", map.view_projection());
  draw_instanced(casters, false);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  front_face_ = GL_CW;
}

void GlRenderer::clear_view(const Camera& camera) {
  switch (camera.clear_flags) {
    case ClearFlags::solid_color:
      glClearColor(camera.background.r, camera.background.g, camera.background.b,
                   camera.background.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case ClearFlags::skybox:  // the sky itself comes after the opaque scenery
    case ClearFlags::depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case ClearFlags::nothing:
      break;
  }
}

// The sky at the far plane, after the opaque scenery: only the pixels nothing covers are shaded.
void GlRenderer::draw_sky(const SceneLook& look, const glm::mat4& view_projection) {
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  sky_program_->use();
  sky_program_->set("u_inverse_view_projection", glm::inverse(view_projection));
  sky_program_->set("u_sky", glm::vec3(look.sky_color));
  sky_program_->set("u_horizon", glm::vec3(look.horizon_color));
  glBindVertexArray(sky_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glEnable(GL_CULL_FACE);
  ++stats_.draw_calls;
}

void GlRenderer::set_scene_uniforms(gl::Program& program, const Camera& camera,
                                    const SceneLook& look, const glm::mat4& view_projection) {
  program.use();
  program.set("u_view_projection", view_projection);
  program.set("u_camera", camera.transform().position());
  program.set("u_fog_color", glm::vec3(look.fog_color));
  program.set("u_fog_density", look.fog ? look.fog_density : 0.0f);
  program.set("u_texture", 0);
}

void GlRenderer::use_scene_program(bool into_texture, const Camera& camera, const SceneLook& look,
                                   const glm::mat4& view_projection) {
  // Pictures in textures (the minimap) are small and cover only the road ahead: each material
  // shows its texture's average colour, without fog or shadows, for a fraction of the cost.
  scene_program_ = into_texture              ? plain_program_.get()
                   : shadow_strength_ > 0.0f ? shadowed_program_.get()
                                             : mesh_program_.get();
  gl::Program& program = *scene_program_;
  set_scene_uniforms(program, camera, look, view_projection);
  const Light* light = Light::main();
  program.set("u_light_direction",
              light ? glm::normalize(light->direction()) : glm::vec3(0, -1, 0));
  program.set("u_light_color",
              light ? glm::vec3(light->color) * light->intensity : glm::vec3(0.0f));
  program.set("u_ambient", glm::vec3(look.ambient_color));
  if (scene_program_ != shadowed_program_.get()) return;
  program.set("u_shadow_strength", shadow_strength_);
  program.set("u_shadow_view_projection", shadows_->view_projection());
  program.set("u_shadow_texel", 1.0f / static_cast<float>(shadows_->size()));
  program.set("u_shadow_map", 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows_->texture());
  glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::draw_camera(const Camera& camera, const SceneLook& look) {
  ++stats_.cameras;
  const auto target = camera.target();
  glBindFramebuffer(GL_FRAMEBUFFER, target ? cache_.framebuffer(target) : screen_framebuffer());
  const glm::ivec4 rect = camera.pixel_rect();
  glViewport(rect.x, rect.y, rect.z, rect.w);
  glScissor(rect.x, rect.y, rect.z, rect.w);
  glEnable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Our world has +Z forward and +X right; after the view's mirror, front faces wind clockwise.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);

  const glm::mat4 view_projection = camera.view_projection();
  clear_view(camera);

  const Frustum frustum = frustum_of(view_projection);
  std::vector<const Item*> opaque, transparent;
  for (const Item& item : items_) {
    if (!box_visible(frustum, item.bounds)) {
      stats_.culled += item.objects;
      continue;
    }
    (item.material->transparent() ? transparent : opaque).push_back(&item);
  }

  use_scene_program(target != nullptr, camera, look, view_projection);
  const glm::vec3 eye = camera.transform().position();
  draw_batches(opaque, false, eye, target == nullptr);
  if (camera.clear_flags == ClearFlags::skybox) {
    draw_sky(look, view_projection);
    scene_program_->use();  // the glass still to come draws with the scene's program
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  draw_batches(transparent, true, eye);

  glDisable(GL_CULL_FACE);
  set_scene_uniforms(*sprite_program_, camera, look, view_projection);
  draw_lines(camera);
  draw_particles(camera);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::draw_batches(std::vector<const Item*>& items, bool sort_by_distance, glm::vec3 eye,
                              bool hand_over_early) {
  if (items.empty()) return;
  if (sort_by_distance) {
    // Farthest first, so nearer glass blends over what lies behind it.
    std::stable_sort(items.begin(), items.end(), [eye](const Item* a, const Item* b) {
      return glm::distance(a->bounds.center(), eye) > glm::distance(b->bounds.center(), eye);
    });
  } else {
    // Nearest first: what lies behind fails the depth test before it is shaded. Objects at the
    // same place (one mesh drawn with several materials, instances of one object) keep together.
    std::stable_sort(items.begin(), items.end(), [eye](const Item* a, const Item* b) {
      const float da = glm::distance(a->bounds.center(), eye);
      const float db = glm::distance(b->bounds.center(), eye);
      if (da != db) return da < db;
      if (a->material->id() != b->material->id()) return a->material->id() < b->material->id();
      return (*a->mesh)->id() < (*b->mesh)->id();
    });
    gather_alike(items, eye);
  }
  draw_instanced(items, true, hand_over_early);
}

void GlRenderer::gather_alike(std::vector<const Item*>& items, glm::vec3 eye) {
  // Only within bands of distance, each twice as deep as the one before it: drawing far cells
  // with near ones would shade much that nearer scenery then covers.
  static constexpr float kFirstBand = 25.0f;  // metres
  static constexpr float kLastBand = 30.0f;   // past any scenery; any distance casts safely
  auto band = [eye](const Item& item) {
    const float d = glm::distance(item.bounds.center(), eye);
    return static_cast<int>(std::min(std::log2(1.0f + d / kFirstBand), kLastBand));
  };
  ranked_.clear();
  first_alike_.clear();
  for (size_t i = 0; i < items.size(); ++i) {
    const Item* item = items[i];
    size_t rank = i;
    if (item->alone)
      rank = first_alike_
                 .try_emplace({item->mesh->get(), item->material, item->mirrored, band(*item)}, i)
                 .first->second;
    ranked_.emplace_back(rank, item);
  }
  std::stable_sort(ranked_.begin(), ranked_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < items.size(); ++i) items[i] = ranked_[i].second;
}

void GlRenderer::draw_instanced(const std::vector<const Item*>& items, bool with_materials,
                                bool hand_over_early) {
  if (items.empty()) return;
  // A software driver shades only once the draws are handed over, and sets up triangles on this
  // thread alone: the nearest scenery (few triangles, most of the pixels) goes to its shading
  // threads while the far part, most of the triangles, is still being sent.
  std::size_t total = 0, sent = 0;
  if (hand_over_early)
    for (const Item* item : items) total += indices_of(*item);
  hand_over_early = total >= kHandOverFrom;
  const std::size_t hand_over_at = total / kHandOverShare;
  instances_.clear();
  for (const Item* item : items)
    instances_.push_back({item->model, glm::transpose(glm::inverse(glm::mat3(item->model)))});
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(gl::Instance)),
               instances_.data(), GL_STREAM_DRAW);
  auto same_run = [&](const Item* a, const Item* b) {
    return a->mesh->get() == b->mesh->get() && a->mirrored == b->mirrored &&
           (!with_materials || a->material == b->material);
  };
  for (size_t start = 0; start < items.size();) {
    size_t end = start + 1;
    while (end < items.size() && same_run(items[end], items[start])) ++end;
    draw_run(&items[start], end - start, start, with_materials);
    const std::size_t before = sent;
    for (size_t i = start; i < end; ++i) {
      stats_.objects += items[i]->objects;
      sent += indices_of(*items[i]);
    }
    if (hand_over_early && before < hand_over_at && sent >= hand_over_at) glFlush();
    start = end;
  }
}

void GlRenderer::bind_material(const Material& material, bool colored_vertices) {
  const ShaderKind kind = material.shader_kind();
  const std::shared_ptr<Texture> texture =
      kind == ShaderKind::unlit_color ? nullptr : material.main_texture();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, cache_.texture(texture));
  // "Unlit/Texture" shows its texture as it is; the others tint by the colour.
  gl::Program& program = *scene_program_;
  program.set("u_color", kind == ShaderKind::unlit_texture || colored_vertices ? glm::vec4(1.0f)
                                                                               : material.color);
  program.set("u_lit", material.lit() ? 1 : 0);
  if (scene_program_ == plain_program_.get())
    program.set("u_average", cache_.average_color(texture));
  program.set("u_uv_transform",
              glm::vec4(material.texture_scale(kMainTex), material.texture_offset(kMainTex)));
}

void GlRenderer::draw_run(const Item* const* run, size_t count, size_t first_instance,
                          bool with_material) {
  const Item& first = *run[0];
  const gl::GpuMesh& mesh = cache_.mesh(*first.mesh);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  const size_t base = first_instance * sizeof(gl::Instance);
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(gl::kModel + column, 4, GL_FLOAT, GL_FALSE, sizeof(gl::Instance),
                          reinterpret_cast<const void*>(base + column * sizeof(glm::vec4)));
  for (GLuint column = 0; column < 3; ++column)
    glVertexAttribPointer(gl::kNormalMatrix + column, 3, GL_FLOAT, GL_FALSE, sizeof(gl::Instance),
                          reinterpret_cast<const void*>(base + offsetof(gl::Instance, normal) +
                                                        column * sizeof(glm::vec3)));
  if (with_material) bind_material(*first.material, first.still);
  const GLenum turned = front_face_ == GL_CW ? GL_CCW : GL_CW;
  glFrontFace(first.mirrored ? turned : front_face_);
  if (first.still) {
    // Cells of one look: each a range of the look's mesh, all placed as they are (the first
    // item's instance, the identity).
    part_counts_.clear();
    part_offsets_.clear();
    for (size_t i = 0; i < count; ++i) {
      part_counts_.push_back(static_cast<GLsizei>(run[i]->index_count));
      part_offsets_.push_back(
          reinterpret_cast<const void*>(run[i]->first_index * sizeof(std::uint32_t)));
    }
    glMultiDrawElements(GL_TRIANGLES, part_counts_.data(), GL_UNSIGNED_INT, part_offsets_.data(),
                        static_cast<GLsizei>(count));
  } else {
    glDrawElementsInstanced(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
  }
  ++stats_.draw_calls;
}

void GlRenderer::draw_lines(const Camera& camera) {
  const glm::vec3 eye = camera.transform().position();
  const glm::vec3 back = -camera.transform().forward();
  std::vector<SpriteVertex> vertices;
  for (const LineRenderer* line : Engine::get().scene().find_components<LineRenderer>()) {
    const std::vector<glm::vec3> points = line->world_positions();
    if (points.size() < 2) continue;
    const glm::vec4 color = line->material ? line->color * line->material->color : line->color;
    vertices.clear();
    float along = 0.0f;
    auto edge = [&](size_t i) {
      const glm::vec3 tangent =
          points[std::min(i + 1, points.size() - 1)] - points[i > 0 ? i - 1 : 0];
      const glm::vec3 facing = camera.orthographic ? back : eye - points[i];
      glm::vec3 side = glm::cross(tangent, facing);
      side =
          glm::length(side) > 1e-6f ? glm::normalize(side) * (line->width * 0.5f) : glm::vec3(0.0f);
      return std::pair{points[i] - side, points[i] + side};
    };
    auto [left, right] = edge(0);
    for (size_t i = 1; i < points.size(); ++i) {
      const float next_along =
          along + glm::distance(points[i - 1], points[i]) / std::max(line->width, 1e-3f);
      const auto [next_left, next_right] = edge(i);
      const SpriteVertex a{left, {along, 0}, color}, b{right, {along, 1}, color};
      const SpriteVertex c{next_left, {next_along, 0}, color},
          d{next_right, {next_along, 1}, color};
      vertices.insert(vertices.end(), {a, b, c, b, d, c});
      left = next_left;
      right = next_right;
      along = next_along;
    }
    draw_sprites(vertices, false, false, line->material ? line->material->main_texture() : nullptr);
  }
}

void GlRenderer::draw_particles(const Camera& camera) {
  const glm::vec3 right = camera.transform().right();
  const glm::vec3 up = camera.transform().up();
  std::vector<SpriteVertex> vertices;
  for (const ParticleEmitter* emitter : Engine::get().scene().find_components<ParticleEmitter>()) {
    if (emitter->particles().empty()) continue;
    vertices.clear();
    for (const Particle& p : emitter->particles()) {
      const float h = emitter->size_at(p) * 0.5f;
      const glm::vec4 color = emitter->color_at(p);
      const SpriteVertex a{p.position - right * h - up * h, {0, 0}, color};
      const SpriteVertex b{p.position + right * h - up * h, {1, 0}, color};
      const SpriteVertex c{p.position + right * h + up * h, {1, 1}, color};
      const SpriteVertex d{p.position - right * h + up * h, {0, 1}, color};
      vertices.insert(vertices.end(), {a, b, c, a, c, d});
    }
    // Sparkles glow: they add light rather than cover what is behind them.
    draw_sprites(vertices, true, emitter->kind == ParticleKind::sparkle, nullptr);
  }
}

void GlRenderer::draw_sprites(const std::vector<SpriteVertex>& vertices, bool round, bool additive,
                              const std::shared_ptr<Texture>& texture) {
  if (vertices.empty()) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, cache_.texture(texture));
  sprite_program_->set("u_round", round ? 1 : 0);
  glBindVertexArray(sprite_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, sprite_buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SpriteVertex)),
               vertices.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  ++stats_.draw_calls;
}

}  // namespace engine
