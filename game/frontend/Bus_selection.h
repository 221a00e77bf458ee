#pragma once
// The garage: browse the buses, buy them with coins, paint them and take the
// one shown into the level of the selected mode.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}
class StoreCamera;
class bus_material;

class Bus_selection : public engine::Component {
 public:
  using ObjectRef = engine::Ref<engine::GameObject>;

  ObjectRef notenough_coins;
  std::vector<ObjectRef> color_s;     // the customise panel's paint choices
  std::vector<ObjectRef> buses;       // hidden while the customise panel is open
  std::vector<ObjectRef> bus_models;  // bus i, each with a bus_material
  ObjectRef particles_;               // the paint effect
  ObjectRef back_color;
  std::vector<ObjectRef> bus_locks;  // badges of buses 1 to 4
  ObjectRef price_parent;
  ObjectRef owned;
  // Index of the bus being shown, and the one taken into the level; bus 0 is always owned.
  static int counter;
  std::vector<ObjectRef> loading;  // per mode: the loading screen into its level
  ObjectRef coins;                 // carries the coin label
  ObjectRef loading_back;
  ObjectRef sel_btn;
  ObjectRef buy_btn;
  std::vector<engine::Ref<engine::Text>> price;  // price label of bus i
  std::vector<ObjectRef> cam_pos;                // view point of bus i
  engine::Ref<StoreCamera> camera_;
  int last_bus = 0;
  std::string developer_page = "https://play.busway.example/developer";

  void right();
  void left();
  void active_bus(int number);
  void move_bus(int counter);
  void buy_();
  void select_btn();
  void back_btn();
  void customise_();
  void color_panel_off();
  void bus_color_change(int number);
  void open_link(std::string link_);
  void disablebutton() {}
  engine::Routine ad_wait();
  engine::Routine ad_wait_back();

  // Whole numbers as the labels show them: blanks around the digits, an optional sign.
  static std::optional<int> parse_whole(const std::string& text);

  void on_enable() override;
  void update() override;

  // The model of bus `index`; nullptr when there is none.
  bus_material* model(int index) const;

 private:
  int bus_count() const { return static_cast<int>(bus_models.size()); }
  void show_price_of(int index);
  void show_buttons_for(int index);
  void aim_camera_at(int index);
};
