#pragma once
// Draws the active scene with OpenGL 3.3 at the render step of each frame:
// every enabled camera in order of depth (those drawing into render targets
// first, so the screen sees this frame's minimap), each drawing the active
// MeshRenderers it can see with the scene's light, ambient and fog, opaque
// objects batched by mesh and material into instanced draws (merged scenery's
// cells of one look in one call), then transparent ones back to front, line
// renderers and particles; the UI pass comes last.
// The main light's shadow map is drawn first, for the cameras that draw to the screen.
// Needs a current GL context (a Window) when it is made.
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/frame/engine.h"
#include "engine/platform/gl/gpu_cache.h"
#include "engine/platform/gl/static_batches.h"

namespace engine {

class Camera;
class Material;
class MeshRenderer;
struct SceneLook;

namespace gl {
class Program;
class SceneTarget;
class ShadowMap;
}  // namespace gl

class GlRenderer : public System {
 public:
  static constexpr SystemSlot kSlot = SystemSlot::renderer;
  GlRenderer();
  ~GlRenderer() override;

  // Draws on top of the 3D picture, with the screen's size in pixels (the UI plugs in here).
  std::function<void(int width, int height)> ui_pass;
  // Runs before the 3D picture, so the UI can start work on workers that its pass will use.
  std::function<void(int width, int height)> ui_prepare;

  void render() override;
  void end_frame() override;
  // Paints and uploads the textures of the scene's materials, so its first frame only draws.
  void prepare_for(Scene& scene) override;

  // The GL texture of a texture (render targets included), for the UI drawer.
  GLuint texture_handle(const std::shared_ptr<Texture>& texture) { return cache_.texture(texture); }

  struct Stats {
    int cameras = 0;
    int draw_calls = 0;
    int objects = 0;      // mesh instances drawn, over all cameras
    int culled = 0;       // outside a camera's view
    int shadow_maps = 0;  // sun shadow maps drawn (the still scenery's only now and then)
  };
  const Stats& last_frame() const { return stats_; }
  // Smooths the edges of the 3D picture (a filter over the finished frame, cheaper on a
  // software driver than multisampling); the UI is drawn sharp on top.
  bool anti_aliasing = true;
  // Switched off, frames draw nothing (a benchmark walking menus it does not time).
  bool enabled = true;
  // Scenery that never moves drawn from merged meshes (off: every object on its own).
  bool static_batching = true;
  const gl::StaticBatches& static_batches() const { return batches_; }

 private:
  struct Item {
    const Material* material;
    const std::shared_ptr<Mesh>* mesh;  // the renderer's, alive for the frame
    glm::mat4 model;
    Bounds bounds;          // world, axis-aligned
    int objects = 1;        // renderers merged into it
    bool mirrored = false;  // a negative scale turns its triangles' winding round
    bool still = false;     // merged scenery, which never moves, coloured per vertex
    // Its renderer's only material: it may be drawn out of distance order, with others like it.
    // A mesh drawn with several materials keeps their order, since the last one drawn shows.
    bool alone = true;
    std::uint32_t first_index = 0;  // merged scenery: its cell's part of the look's mesh
    std::uint32_t index_count = 0;
  };
  // The triangles' corners an item sends.
  static std::size_t indices_of(const Item& item);
  // The part of the main view's opaque triangles sent before the driver starts shading them,
  // once there are enough of them that sending the rest takes longer than a hand-over costs.
  static constexpr std::size_t kHandOverShare = 3;      // one in this many
  static constexpr std::size_t kHandOverFrom = 30'000;  // triangles' corners
  struct SpriteVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
  };

  // Whether the camera draws this frame (a render target may be redrawn only every few frames).
  bool due(const Camera& camera);
  void collect_items();
  void keep_on_gpu_only(const std::shared_ptr<Mesh>& merged);
  void draw_shadow_map();
  void draw_casters(const gl::ShadowMap& map, bool still);
  void draw_camera(const Camera& camera, const SceneLook& look);
  // Picks and sets up the program for the camera's meshes.
  void use_scene_program(bool into_texture, const Camera& camera, const SceneLook& look,
                         const glm::mat4& view_projection);
  void clear_view(const Camera& camera);
  // Where the cameras that draw to the screen draw: the screen, or the picture to smooth.
  GLuint screen_framebuffer();
  void smooth_onto_screen();
  void draw_sky(const SceneLook& look, const glm::mat4& view_projection);
  void set_scene_uniforms(gl::Program& program, const Camera& camera, const SceneLook& look,
                          const glm::mat4& view_projection);
  void draw_batches(std::vector<const Item*>& items, bool sort_by_distance, glm::vec3 eye,
                    bool hand_over_early = false);
  // Moves each opaque item that shares mesh and material with a nearer one at about the same
  // distance up behind it, so they draw as one call; the nearest of each kind keeps its place.
  void gather_alike(std::vector<const Item*>& items, glm::vec3 eye);
  // Instanced draws of neighbours sharing a mesh (and, with materials, a material).
  void draw_instanced(const std::vector<const Item*>& items, bool with_materials,
                      bool hand_over_early = false);
  void draw_run(const Item* const* run, size_t count, size_t first_instance, bool with_material);
  // With colored_vertices the mesh carries the colour (merged scenery).
  void bind_material(const Material& material, bool colored_vertices);
  void draw_lines(const Camera& camera);
  void draw_particles(const Camera& camera);
  void draw_sprites(const std::vector<SpriteVertex>& vertices, bool round, bool additive,
                    const std::shared_ptr<Texture>& texture);

  gl::GpuCache cache_;
  std::unique_ptr<gl::Program> mesh_program_;      // lit, textured and fogged
  std::unique_ptr<gl::Program> shadowed_program_;  // the same, in the sun's shadows
  std::unique_ptr<gl::Program> plain_program_;     // flat colours, for pictures in textures
  gl::Program* scene_program_ = nullptr;           // the one the camera being drawn uses
  std::unique_ptr<gl::Program> sky_program_;
  std::unique_ptr<gl::Program> sprite_program_;
  std::unique_ptr<gl::Program> shadow_program_;
  std::unique_ptr<gl::Program> smooth_program_;
  std::unique_ptr<gl::ShadowMap> shadows_;  // this frame's: the still map's part, and what moves
  std::unique_ptr<gl::ShadowMap> still_shadows_;
  int still_shadows_built_ = -1;  // the merged scenery's build the still map shows
  std::unique_ptr<gl::SceneTarget> scene_target_;
  float shadow_strength_ = 0.0f;  // this frame's, 0 without a shadow-casting light
  GLenum front_face_ = GL_CW;     // winding of front faces in this pass, for unmirrored objects
  GLuint instance_buffer_ = 0;
  GLuint sprite_vao_ = 0;
  GLuint sprite_buffer_ = 0;
  GLuint sky_vao_ = 0;
  gl::StaticBatches batches_;
  std::vector<MeshRenderer*> renderers_;  // this frame's
  std::vector<Item> items_;
  std::vector<gl::Instance> instances_;
  std::vector<GLsizei> part_counts_;  // a run of merged scenery's cells, drawn in one call
  std::vector<const void*> part_offsets_;
  std::vector<std::pair<size_t, const Item*>> ranked_;  // gather_alike's, kept between frames
  struct Alike {
    const Mesh* mesh;
    const Material* material;
    bool mirrored;
    int band;  // of distance from the eye (see gather_alike)
    bool operator==(const Alike&) const = default;
  };
  struct AlikeHash {
    size_t operator()(const Alike& k) const {
      return std::hash<const void*>()(k.mesh) * 31 + std::hash<const void*>()(k.material) * 7 +
             static_cast<size_t>(k.band) * 2 + k.mirrored;
    }
  };
  std::unordered_map<Alike, size_t, AlikeHash> first_alike_;  // gather_alike's
  Stats stats_;
  std::uint64_t frame_ = 0;
  std::unordered_map<std::uint64_t, std::uint64_t> target_drawn_at_;  // texture id to frame
};

}  // namespace engine
