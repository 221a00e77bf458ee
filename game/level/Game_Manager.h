#pragma once
// The level controller: sets the chosen level up with the selected bus, drains
// the fuel gauge, runs the pause and the end-of-level buttons, and shows the
// level's result.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
class Text;
class GameObject;
}  // namespace engine
namespace vehicle {
class CarController;
}

class Game_Manager : public engine::Component {
 public:
  using ObjectRef = engine::Ref<engine::GameObject>;

  static std::shared_ptr<Game_Manager> instance;
  static int level_index;

  engine::Ref<engine::Image> fuelImage;
  engine::Ref<engine::Image> ParkingImage;
  engine::Ref<engine::Image> fuel_png_;
  ObjectRef horn_sound;
  ObjectRef break_sound;
  engine::Ref<engine::Text> coins;
  ObjectRef next_loading;
  ObjectRef home_loading;
  ObjectRef restart_loading;
  ObjectRef mode_loading;
  bool testing = false;
  ObjectRef drive_cam;
  ObjectRef drive_canvas_;
  ObjectRef mini_map_;
  std::vector<ObjectRef> My_Bus;
  int bus_to_use = 0;
  std::vector<ObjectRef> position;
  ObjectRef success_panel;
  ObjectRef fail_panel;
  ObjectRef pause_panel;
  ObjectRef instruckion_panel;
  ObjectRef color_panel;
  std::vector<ObjectRef> things_off;
  std::vector<ObjectRef> levels;
  int level_to_active = 0;
  ObjectRef thumbsup_;
  ObjectRef heart_;
  // The store page of the game's developer, opened by open_link.
  std::string developer_page = "https://play.busway.example/developer";

  void level_completed();
  void level_fail();
  void horn_press();
  void level_pause();
  void resume_();
  void restart_level();
  void home_();
  void next_level();
  void hide_instruction();
  void open_link(std::string link_);
  void level_spawn();
  void bus_spawn();

  // The bus driven in this level, or nullptr when the scene lacks it.
  engine::GameObject* driven_bus() const;
  // The level was won or failed; that first result stands for the rest of it.
  bool has_result() const { return has_result_; }
  // Extra time after a fail: the level goes on and may end again.
  void withdraw_fail();

  void on_enable() override;
  void update() override;

 private:
  void choose_level();
  void drain_fuel();
  // Holds the bus still while paused, unless something else (a stop) already does.
  void hold_bus(bool held);
  static void set_active_all(const std::vector<ObjectRef>& objects, bool active);

  bool has_result_ = false;
  bool won_ = false;
  bool paused_ = false;
  bool holding_bus_ = false;
};
