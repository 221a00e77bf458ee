// Render components filled from scene files, as designers write them.
#include <gtest/gtest.h>

#include "engine/frame/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene_loader.h"

namespace engine {
namespace {

// Puts the objects in a document as if read from render_test.json. No such file is opened; the
// name is there so that error messages can cite it. The returned scene is not running until it is
// handed to the engine.
std::unique_ptr<Scene> build(const nlohmann::json& objects) {
  SceneDocument doc;
  doc.file = "render_test.json";
  doc.root = {{"name", "RenderTest"}, {"objects", objects}};
  return build_scene(doc, 0);
}

TEST(RenderSceneData, ComponentsReadEveryField) {
  Engine::reset();
  auto scene = build(nlohmann::json::parse(R"([
    {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "components": [
      {"type": "Camera", "fov": 45, "near": 0.5, "far": 800, "depth": 2,
       "clear_flags": "solid_color", "background": [0.1, 0.2, 0.3, 1], "target_texture": "minimap",
       "target_width": 128, "target_height": 64, "orthographic": true, "orthographic_size": 30}]},
    {"id": "sun", "name": "Sun", "components": [{"type": "Light", "color": [1, 0.9, 0.8, 1], "intensity": 0.7}]},
    {"id": "look", "name": "Look", "components": [
      {"type": "RenderSettings", "fog": true, "fog_density": 0.03, "fog_color": [1, 1, 1, 1],
       "ambient_color": [0.2, 0.2, 0.3, 1]}]},
    {"id": "house", "name": "House", "components": [
      {"type": "MeshRenderer", "mesh": {"shape": "box", "size": [4, 3, 6]},
       "materials": ["brick", {"shader": "Transparent/Diffuse", "color": [1, 1, 1, 0.3]}]}]},
    {"id": "route", "name": "Route", "components": [
      {"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 10]], "width": 2, "color": [1, 1, 0, 1],
       "material": "road_lines"}]},
    {"id": "fx", "name": "Exhaust", "components": [
      {"type": "ParticleEmitter", "kind": "smoke", "rate": 12, "lifetime": 3, "looping": false}]}
  ])"));
  // The engine takes ownership and leaves the local pointer null, so everything after this goes
  // through s.
  Engine::get().replace_scene(std::move(scene));
  Scene& s = Engine::get().scene();

  const Camera* cam = s.find("Main Camera")->get_component<Camera>();
  EXPECT_EQ(cam->fov, 45.0f);
  // The key in the scene file is "far", while the field it fills is far_clip.
  EXPECT_EQ(cam->far_clip, 800.0f);
  EXPECT_EQ(cam->clear_flags, ClearFlags::solid_color);
  EXPECT_EQ(cam->background, glm::vec4(0.1f, 0.2f, 0.3f, 1));
  EXPECT_TRUE(cam->orthographic);
  // The camera makes its own target from target_texture, target_width and target_height; the test
  // creates no texture named "minimap" beforehand.
  EXPECT_EQ(cam->target()->width(), 128);
  EXPECT_EQ(Camera::main(), cam);
  // Exact comparison works because the number parsed as a double narrows to the same float as the
  // literal 0.7f.
  EXPECT_EQ(Light::main()->intensity, 0.7f);
  const SceneLook look = RenderSettings::current();
  EXPECT_TRUE(look.fog);
  EXPECT_EQ(look.fog_density, 0.03f);

  const MeshRenderer* house = s.find("House")->get_component<MeshRenderer>();
  EXPECT_EQ(house->mesh->bounds().size(), glm::vec3(4, 3, 6));
  // Stops the test on a wrong count, as both elements are indexed next.
  ASSERT_EQ(house->materials.size(), 2u);
  // A text entry resolves to the library's own material, so the pointers are equal. An object
  // entry such as the second describes a material in place, here one with a transparent shader.
  EXPECT_EQ(house->materials[0], MaterialLibrary::get().require("brick"));
  EXPECT_TRUE(house->materials[1]->transparent());

  const LineRenderer* route = s.find("Route")->get_component<LineRenderer>();
  EXPECT_EQ(route->position_count(), 2);
  // The route gives only a material name; the texture is reached through that material and happens
  // to share its name.
  EXPECT_EQ(route->material->main_texture()->name(), "road_lines");
  const ParticleEmitter* fx = s.find("Exhaust")->get_component<ParticleEmitter>();
  EXPECT_EQ(fx->kind, ParticleKind::smoke);
  EXPECT_FALSE(fx->looping);
  // There is no fixture here to clean up, so the test drops its scene itself before another test
  // runs.
  Engine::reset();
}

TEST(RenderSceneData, ProblemsNameTheObjectAndField) {
  // Pairs the objects of a scene with text that its error must contain. The parts are searched
  // for, not compared whole, so the 'rain' case can check just the end of its message.
  const std::pair<const char*, std::string> cases[] = {
      {R"([{"id": "h", "components": [{"type": "MeshRenderer", "materials": ["marble"]}]}])",
       "MeshRenderer.materials: [0]: unknown material 'marble'"},
      {R"([{"id": "h", "components": [{"type": "MeshRenderer", "mesh": "teapot"}]}])",
       "MeshRenderer.mesh: unknown mesh 'teapot'"},
      {R"([{"id": "c", "components": [{"type": "Camera", "clear_flags": "sky"}]}])",
       "Camera.clear_flags: expected one of skybox, solid_color, depth, nothing, found 'sky'"},
      {R"([{"id": "p", "components": [{"type": "ParticleEmitter", "kind": "rain"}]}])",
       "found 'rain'"},
  };
  for (const auto& [objects, message] : cases) {
    try {
      build(nlohmann::json::parse(objects));
      // Records a failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted " << objects;
    } catch (const SceneLoadError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(message), std::string::npos) << what;
      // The file name given in build() must appear in the message too, or a designer could not
      // tell which scene to open.
      EXPECT_NE(what.find("render_test.json"), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace engine
