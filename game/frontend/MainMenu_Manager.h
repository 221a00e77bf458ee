#pragma once
// The main menu: the coin balance, play (through its loading screen), quit and
// the two outside links.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

class MainMenu_Manager : public engine::Component {
 public:
  engine::Ref<engine::Text> coins;          // refreshed every frame
  engine::Ref<engine::GameObject> loading;  // the loading screen behind play
  std::string developer_page = "https://play.busway.example/developer";

  void play_game();
  void close_app();
  void open_link();
  void open_link_privacy(std::string link_);

  void on_enable() override;
  void update() override;
};
