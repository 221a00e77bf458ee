/*
 * Keeps a list of camera slots and enables one at a time. switch_camera brings camera_NO into
 * range, enables that slot, advances the number and then updates the glass, and the glass step
 * relies on this order. Slots 0 and 1 can be refilled with the scene's main camera, which takes
 * effect on screen at the next switch.
 */
#include "game/camera/Camera_Manager.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/reflect/registry.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "vehicle/car_camera.h"

std::shared_ptr<Camera_Manager> Camera_Manager::instance;
int Camera_Manager::camera_NO = 1;

namespace {

constexpr float kFindMainCameraAfter = 0.3f;

engine::Camera* main_camera(const engine::Scene& scene) {
  engine::GameObject* o = scene.find_with_tag("MainCamera");
  return o ? o->get_component<engine::Camera>() : nullptr;
}

// The glass material slot of each bus model whose cabin view looks through it.
int glass_slot(const std::string& bus_name) {
  if (bus_name == "bus2") return 1;
  if (bus_name == "bus1") return 2;
  return -1;
}

// Gives an empty name when there is no chase camera or no target, which glass_slot answers with
// -1, so the glass stays untouched.
std::string driving_camera_target_name() {
  const auto& chase = vehicle::CarCamera::instance;
  if (!chase) return {};
  engine::GameObject* target = chase->target.get();
  return target ? target->name : std::string();
}

}  // namespace

void Camera_Manager::on_enable() {
  instance = std::static_pointer_cast<Camera_Manager>(shared_from_this());
}

void Camera_Manager::start() {
  PlayerG.reset(game_object()->scene().find_with_tag("Glass"));
  // The number is static and outlives a level, so each start sets it back; the first switch then
  // picks slot 1.
  camera_NO = 1;
  // Called by name, so the string has to match the method registered at the end of the file.
  invoke("Get_MainCamera", kFindMainCameraAfter);
}

// A camera number out of range, a negative one from scene data included, starts over at 0.
void Camera_Manager::switch_camera() {
  if (camera_NO < 0 || camera_NO >= static_cast<int>(player_Cameras.size())) camera_NO = 0;
  enable_chosen();
  // May reach the list's size, and the range check of the next call wraps it. With two cameras,
  // enabling 1 leaves 2, and the next call starts over at 0.
  camera_NO += 1;
  update_glass();
}

// A camera sitting in two slots is on when either slot is chosen.
void Camera_Manager::enable_chosen() {
  if (player_Cameras.empty()) return;
  // The index is valid because switch_camera has just limited it, and the empty list returned
  // above.
  engine::Camera* chosen = player_Cameras[static_cast<size_t>(camera_NO)].get();
  for (const auto& slot : player_Cameras)
    if (engine::Camera* cam = slot.get()) cam->set_enabled(cam == chosen);
}

void Camera_Manager::update_glass() const {
  engine::GameObject* glass_object = PlayerG.get();
  const int slot = glass_slot(driving_camera_target_name());
  if (!glass_object || slot < 0) return;
  auto* renderer = glass_object->get_component<engine::MeshRenderer>();
  if (!renderer || slot >= static_cast<int>(renderer->materials.size())) return;
  // This bus's own copy, so the other buses sharing the material keep their glass.
  auto& material = renderer->materials[static_cast<size_t>(slot)];
  if (!material) return;
  if (material.use_count() > 1) material = std::make_shared<engine::Material>(*material);
  // camera_NO has already been advanced, so 2 here means camera 1 is the one now on.
  material->set_shader(camera_NO == 2 ? engine::kShaderTransparent : engine::kShaderDiffuse);
}

// Grows the list as needed, leaving new slots in between empty, and overwrites what the slot held.
// Without a main camera the slot becomes empty.
void Camera_Manager::set_slot(size_t slot) {
  if (player_Cameras.size() <= slot) player_Cameras.resize(slot + 1);
  player_Cameras[slot].reset(main_camera(game_object()->scene()));
}

void Camera_Manager::Get_MainCamera() {
  set_slot(0);
}

void Camera_Manager::bridge_cam_on() {
  set_slot(1);
}

void Camera_Manager::bridge_cam_off() {
  set_slot(0);
}

REGISTER_COMPONENT(Camera_Manager, "Camera_Manager") {
  t.field("player_Cameras", &Camera_Manager::player_Cameras)
      .method("switch_camera", &Camera_Manager::switch_camera)
      .method("Get_MainCamera", &Camera_Manager::Get_MainCamera)
      .method("bridge_cam_on", &Camera_Manager::bridge_cam_on)
      .method("bridge_cam_off", &Camera_Manager::bridge_cam_off)
      .static_field("camera_NO", &Camera_Manager::camera_NO)
      .instance_field("instance", &Camera_Manager::instance);
}
