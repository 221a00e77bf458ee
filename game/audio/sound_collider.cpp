/*
 * Turns trigger events from the object tagged "Player" into sound, camera and animation changes.
 * Entering checks each flag in turn, so one zone can do several things at once; leaving only
 * switches the animation off. Camera choice goes through the static state of Camera_Manager, and
 * the chase height through the level controller's drive_cam.
 */
#include "game/audio/sound_collider.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/reflect/registry.h"
#include "game/camera/Camera_Manager.h"
#include "game/level/Game_Manager.h"
#include "game/level/level_links.h"
#include "vehicle/car_camera.h"

namespace {
constexpr size_t kForward = 0, kLeft = 1, kRight = 2;
constexpr float kChaseCameraStep = 5.0f;  // metres

bool is_player(const engine::Collider& other) {
  return other.game_object()->tag == "Player";
}
}  // namespace

void sound_collider::on_enable() {
  // Replaces whatever audio_ held with the source on this object, on every activation.
  audio_.reset(game_object()->get_component<engine::AudioSource>());
}

void sound_collider::on_trigger_enter(engine::Collider& other) {
  if (!is_player(other)) return;
  // All prompts share one source, so with several direction flags set, the last one checked,
  // forward, leaves its clip there.
  if (left_) prompt(kLeft);
  if (right_) prompt(kRight);
  if (forward) prompt(kForward);
  if (camera_switch) switch_camera(1);
  // Runs after camera_switch, so with both flags set camera 0 is the final choice.
  if (reset_cam) switch_camera(0);
  if (anim_trigger) set_animation(true);
  // The change stays after the bus leaves: 5 m is added on each entry, and a zone with
  // cam_hight_reset takes 5 m off again.
  if (cam_height_set) raise_chase_camera(kChaseCameraStep);
  if (cam_hight_reset) raise_chase_camera(-kChaseCameraStep);
}

void sound_collider::on_trigger_exit(engine::Collider& other) {
  if (is_player(other) && anim_trigger) set_animation(false);
}

void sound_collider::prompt(size_t clip) {
  engine::AudioSource* source = audio_.get();
  // A zone with fewer clips than its flags call for skips the prompt and leaves the source as it
  // was.
  if (!source || clip >= sounds.size()) return;
  source->clip = sounds[clip];
  source->play();
}

// The registered camera switcher enables camera `number` and disables the others.
void sound_collider::switch_camera(int number) {
  // Must be set before the call, because the switcher enables the camera this number names and
  // then advances it: 1 enables camera 1 and leaves 2 for the next switch.
  Camera_Manager::camera_NO = number;
  if (const auto& switcher = Camera_Manager::instance; switcher && switcher->alive())
    switcher->switch_camera();
}

void sound_collider::set_animation(bool enabled) {
  engine::GameObject* target = animation_object.get();
  if (!target) return;
  if (auto* anim = target->get_component<engine::Animator>()) anim->set_enabled(enabled);
}

void sound_collider::raise_chase_camera(float metres) {
  Game_Manager* gm = level::controller();
  engine::GameObject* cam = gm ? gm->drive_cam.get() : nullptr;
  if (auto* chase = cam ? cam->get_component<vehicle::CarCamera>() : nullptr)
    chase->height += metres;
}

REGISTER_COMPONENT(sound_collider, "sound_collider") {
  t.field("sounds", &sound_collider::sounds)
      .field("left_", &sound_collider::left_)
      .field("right_", &sound_collider::right_)
      .field("forward", &sound_collider::forward)
      .field("camera_switch", &sound_collider::camera_switch)
      .field("reset_cam", &sound_collider::reset_cam)
      .field("anim_trigger", &sound_collider::anim_trigger)
      .field("cam_height_set", &sound_collider::cam_height_set)
      .field("cam_hight_reset", &sound_collider::cam_hight_reset)
      .field("animation_object", &sound_collider::animation_object)
      .field("audio_", &sound_collider::audio_);
}
