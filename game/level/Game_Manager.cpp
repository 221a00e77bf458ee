/*
 * Runs a level from activation to exit. on_enable picks the level and bus and puts them in place;
 * update shows the coins and burns fuel. Three flags steer the rest: has_result_ lets one result
 * stand, paused_ pairs each pause with a resume, and holding_bus_ records that the pause froze the
 * bus. Results and exits work by switching panels and loading objects on. Time scale, master
 * volume and the pause flag are global, so they outlast this object unless set back.
 */
#include "game/level/Game_Manager.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/frame/application.h"
#include "engine/physics/rigid_body.h"
#include "engine/reflect/registry.h"
#include "engine/time/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/progress_keys.h"
#include "game/frontend/Bus_selection.h"
#include "game/frontend/level_manager.h"
#include "game/frontend/mode_selection.h"
#include "game/level/TimeController.h"
#include "game/level/collision_manager.h"
#include "game/level/text_handles.h"
#include "vehicle/car_controller.h"

// An owning pointer: the manager activated last stays alive through it until another replaces it.
std::shared_ptr<Game_Manager> Game_Manager::instance;
int Game_Manager::level_index = 0;

namespace {

constexpr float kFuelPerSecond = 0.0035714286f;  // a full tank lasts 280 s above walking pace
constexpr float kFuelBurnSpeed = 5.0f;
constexpr float kEmptyTank = 0.01f;
constexpr int kLowFuelLevel = 4;
// A fifth of a tank: 0.2 / 0.0035714286 gives about 56 s above the burn speed.
constexpr float kLowFuelStart = 0.2f;
// Not zero, so scaled time still creeps on behind a result, at a hundredth of its speed.
constexpr float kResultTimeScale = 0.01f;

template <class T>
T* at(const std::vector<engine::Ref<T>>& list, int index) {
  // An index out of range and an empty reference both give null, so callers need one test. The
  // check comes before the cast, which would turn -1 into a huge index.
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<size_t>(index)].get();
}

void set_active(const engine::Ref<engine::GameObject>& object, bool active) {
  if (auto* o = object.get()) o->set_active(active);
}

}  // namespace

void Game_Manager::set_active_all(const std::vector<ObjectRef>& objects, bool active) {
  for (const auto& o : objects) set_active(o, active);
}

engine::GameObject* Game_Manager::driven_bus() const {
  return at(My_Bus, bus_to_use);
}

void Game_Manager::on_enable() {
  instance = std::static_pointer_cast<Game_Manager>(shared_from_this());
  // The component can be activated more than once, so nothing of an earlier run may block a new
  // result or pause.
  has_result_ = won_ = paused_ = holding_bus_ = false;
  engine::Time::set_time_scale(1.0f);
  engine::Time::set_target_frame_rate(60);
  // The order matters from here on: bus_spawn needs bus_to_use and level_index, level_spawn needs
  // level_index, and hide_instruction frees the body of the chosen bus.
  bus_to_use = Bus_selection::counter;
  choose_level();
  const int mode = mode_selection::selected_mode();
  // Only this level of mode 0 sets the gauge; elsewhere it keeps the fill it already has.
  if (level_index == kLowFuelLevel && mode == 0) {
    engine::log_line("need to refill");
    if (auto* gauge = fuelImage.get()) gauge->set_fill_amount(kLowFuelStart);
  }
  level_spawn();
  bus_spawn();
  engine::log_line("mode_selection" + std::to_string(mode));
  hide_instruction();
}

void Game_Manager::choose_level() {
  if (testing) {
    level_index = level_to_active;
    return;
  }
  // On null, level_index keeps its earlier value, which is static and may come from a previous
  // level.
  if (int* current = level_manager::current_level_of(mode_selection::selected_mode()))
    level_index = *current;
}

void Game_Manager::level_spawn() {
  // Everything goes off first, so at most one level is on; an index outside the list leaves none.
  set_active_all(levels, false);
  if (auto* level = at(levels, level_index)) level->set_active(true);
}

void Game_Manager::bus_spawn() {
  engine::log_line("bus" + std::to_string(bus_to_use));
  set_active_all(My_Bus, false);
  engine::GameObject* bus = driven_bus();
  engine::GameObject* marker = at(position, level_index);
  // By now all buses are off, so a missing bus or start marker leaves the level without one.
  if (!bus || !marker) return;
  const engine::Transform& start = marker->transform();
  const auto* handler = bus->get_component<collision_manager>();
  const float ahead = handler ? handler->start_ahead : 0.0f;
  // The bus is moved while switched off, so it comes up already in place. A start_ahead of 3 puts
  // it 3 units along the marker's forward direction.
  bus->transform().set_position(start.position() + start.forward() * ahead);
  bus->transform().set_rotation(start.rotation());
  bus->set_active(true);
}

void Game_Manager::hide_instruction() {
  TimeController::isGamePaused = false;
  engine::Time::set_time_scale(1.0f);
  if (auto* bus = driven_bus())
    if (auto* body = bus->get_component<engine::RigidBody>()) body->set_kinematic(false);
  set_active(instruckion_panel, false);
}

void Game_Manager::update() {
  if (auto* label = coins.get()) label->set_text(std::to_string(game::read_pref(game::kCoinsKey)));
  drain_fuel();
}

void Game_Manager::drain_fuel() {
  engine::Image* gauge = fuelImage.get();
  if (!gauge) return;
  engine::GameObject* bus = driven_bus();
  auto* car = bus ? bus->get_component<vehicle::CarController>() : nullptr;
  // A 0.02 s frame above the burn speed takes about 0.00007 off the gauge; a slower or missing car
  // burns nothing.
  if (car && car->speed() > kFuelBurnSpeed)
    gauge->set_fill_amount(gauge->fill_amount() - engine::Time::delta_time() * kFuelPerSecond);
  // Repeated each frame while the gauge is this low, so a fuel_input set elsewhere does not last.
  // Nothing here restores it when the gauge rises again.
  if (gauge->fill_amount() < kEmptyTank)
    if (auto* active_car = vehicle::CarController::active()) active_car->fuel_input = 0.0f;
}

void Game_Manager::level_completed() {
  // The first result stands: a crash after the win or a second finish returns here, so the 200
  // coins are paid once per activation.
  if (has_result_) return;
  has_result_ = won_ = true;
  engine::log_line("win game");
  set_active(success_panel, true);
  set_active_all(things_off, false);
  game::add_to_pref(game::kCoinsKey, 200);
  engine::Time::set_time_scale(kResultTimeScale);
}

void Game_Manager::level_fail() {
  if (has_result_) return;
  has_result_ = true;
  engine::log_line("fail game");
  set_active_all(things_off, false);
  set_active(fail_panel, true);
  engine::Time::set_time_scale(kResultTimeScale);
}

void Game_Manager::withdraw_fail() {
  // Opens the level to a new result after a fail. A win is kept, or its coins could be paid again.
  // Only the flag changes; the panels and the time scale stay as level_fail left them.
  if (!won_) has_result_ = false;
}

void Game_Manager::horn_press() {
  // Off and then on again, so that objects already active get a fresh activation with each press.
  set_active(horn_sound, false);
  set_active(break_sound, false);
  set_active(horn_sound, true);
  set_active(break_sound, true);
}

void Game_Manager::level_pause() {
  // After a result there is nothing left to pause, and resuming would give the controls back.
  if (has_result_ || paused_) return;
  paused_ = true;
  engine::log_line("pause game");
  TimeController::isGamePaused = true;
  set_active(drive_cam, false);
  set_active(drive_canvas_, false);
  set_active(pause_panel, true);
  engine::AudioListener::set_master_volume(0.0f);
  // Scaled time keeps running during a pause; the bus stands still because hold_bus makes its body
  // kinematic.
  engine::Time::set_time_scale(1.0f);
  hold_bus(true);
}

void Game_Manager::resume_() {
  // Without this check, a call after a result would end the slow motion and bring the driving
  // controls back.
  if (!paused_) return;
  paused_ = false;
  engine::log_line("resume game");
  TimeController::isGamePaused = false;
  engine::AudioListener::set_master_volume(1.0f);
  engine::Time::set_time_scale(1.0f);
  set_active(drive_cam, true);
  set_active(drive_canvas_, true);
  set_active(pause_panel, false);
  hold_bus(false);
}

void Game_Manager::hold_bus(bool held) {
  engine::GameObject* bus = driven_bus();
  auto* body = bus ? bus->get_component<engine::RigidBody>() : nullptr;
  if (!body) return;
  // Only a body that was still moving freely is taken over and noted. One that was kinematic
  // before the pause is left alone, and the release below skips it as well.
  if (held && !body->is_kinematic()) {
    holding_bus_ = true;
    body->set_kinematic(true);  // its velocities are kept aside until released
  } else if (!held && holding_bus_) {
    holding_bus_ = false;
    body->set_kinematic(false);
  }
}

void Game_Manager::restart_level() {
  engine::log_line("restart game");
  // The player may come from a pause, with the volume at 0, or from a result, with time at 0.01,
  // so all three globals are set back before the loading object comes up.
  TimeController::isGamePaused = false;
  engine::Time::set_time_scale(1.0f);
  engine::AudioListener::set_master_volume(1.0f);
  set_active(restart_loading, true);
}

void Game_Manager::home_() {
  engine::log_line("Go to home");
  TimeController::isGamePaused = false;
  engine::AudioListener::set_master_volume(1.0f);
  engine::Time::set_time_scale(1.0f);
  set_active(home_loading, true);
}

void Game_Manager::next_level() {
  engine::log_line("next level");
  // Still at the result's 0.01, a scaled delay of 5 s on a loading panel would take 500 s.
  engine::Time::set_time_scale(1.0f);
  text_handles::old_level = level_index + 1;
  // With 10 levels, index 8 still has a next one and index 9 does not.
  if (level_index + 1 < static_cast<int>(levels.size())) {
    set_active(next_loading, true);
    return;
  }
  // The mode's last level: there is no next one to load, so the player goes
  // back to the menu to choose again, and the mode's current level stays on
  // a level that exists.
  engine::log_line("last level of the mode");
  // If the counter has already moved on to 10 in a mode of 10 levels, min brings it back to 9; a
  // lower value is kept.
  if (int* current = level_manager::current_level_of(mode_selection::selected_mode()))
    *current = std::min(*current, level_index);
  set_active(mode_loading, true);
}

void Game_Manager::open_link(std::string /*link_*/) {
  // The argument is ignored; the address comes from the developer_page field.
  engine::Application::open_url(developer_page);
}

REGISTER_COMPONENT(Game_Manager, "Game_Manager") {
  t.field("fuelImage", &Game_Manager::fuelImage)
      .field("ParkingImage", &Game_Manager::ParkingImage)
      .field("fuel_png_", &Game_Manager::fuel_png_)
      .field("horn_sound", &Game_Manager::horn_sound)
      .field("break_sound", &Game_Manager::break_sound)
      .field("coins", &Game_Manager::coins)
      .field("next_loading", &Game_Manager::next_loading)
      .field("home_loading", &Game_Manager::home_loading)
      .field("restart_loading", &Game_Manager::restart_loading)
      .field("mode_loading", &Game_Manager::mode_loading)
      .field("testing", &Game_Manager::testing)
      .field("drive_cam", &Game_Manager::drive_cam)
      .field("drive_canvas_", &Game_Manager::drive_canvas_)
      .field("mini_map_", &Game_Manager::mini_map_)
      .field("My_Bus", &Game_Manager::My_Bus)
      .field("bus_to_use", &Game_Manager::bus_to_use)
      .field("position", &Game_Manager::position)
      .field("success_panel", &Game_Manager::success_panel)
      .field("fail_panel", &Game_Manager::fail_panel)
      .field("pause_panel", &Game_Manager::pause_panel)
      .field("instruckion_panel", &Game_Manager::instruckion_panel)
      .field("color_panel", &Game_Manager::color_panel)
      .field("things_off", &Game_Manager::things_off)
      .field("levels", &Game_Manager::levels)
      .field("level_to_active", &Game_Manager::level_to_active)
      .field("thumbsup_", &Game_Manager::thumbsup_)
      .field("heart_", &Game_Manager::heart_)
      .field("developer_page", &Game_Manager::developer_page);
  t.method("level_completed", &Game_Manager::level_completed)
      .method("level_fail", &Game_Manager::level_fail)
      .method("horn_press", &Game_Manager::horn_press)
      .method("level_pause", &Game_Manager::level_pause)
      .method("resume_", &Game_Manager::resume_)
      .method("restart_level", &Game_Manager::restart_level)
      .method("home_", &Game_Manager::home_)
      .method("next_level", &Game_Manager::next_level)
      .method("hide_instruction", &Game_Manager::hide_instruction)
      .method("open_link", &Game_Manager::open_link)
      .method("level_spawn", &Game_Manager::level_spawn)
      .method("bus_spawn", &Game_Manager::bus_spawn);
  t.static_field("level_index", &Game_Manager::level_index);
  t.instance_field("instance", &Game_Manager::instance);
}
