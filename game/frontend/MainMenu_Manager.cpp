/*
 * Answers the menu's buttons and keeps the coin label current. The button handlers share no state
 * with each other and are registered by name below.
 */
#include "game/frontend/MainMenu_Manager.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/frame/application.h"
#include "engine/reflect/registry.h"
#include "engine/time/clock.h"
#include "engine/ui/text.h"
#include "game/ads/CustomAnalytics.h"
#include "game/core/progress_keys.h"

void MainMenu_Manager::on_enable() {
  // The time scale is global, so a slowed or stopped value set before the menu opened would
  // otherwise carry on here.
  engine::Time::set_time_scale(1.0f);
}

void MainMenu_Manager::update() {
  // Read from the stored value each frame, so a change made elsewhere shows without telling this
  // class.
  if (engine::Text* label = coins.get())
    label->set_text(std::to_string(game::read_pref(game::kCoinsKey)));
}

void MainMenu_Manager::play_game() {
  CustomAnalytics::logDesignEvent("play");
  // No scene is loaded here; play only turns this object on.
  if (auto* screen = loading.get()) screen->set_active(true);
}

void MainMenu_Manager::close_app() {
  engine::Application::quit();
}

void MainMenu_Manager::open_link() {
  engine::Application::open_url(developer_page);
}

void MainMenu_Manager::open_link_privacy(std::string link_) {
  engine::Application::open_url(link_);
}

REGISTER_COMPONENT(MainMenu_Manager, "MainMenu_Manager") {
  t.field("coins", &MainMenu_Manager::coins)
      .field("loading", &MainMenu_Manager::loading)
      .field("developer_page", &MainMenu_Manager::developer_page);
  t.method("play_game", &MainMenu_Manager::play_game)
      .method("close_app", &MainMenu_Manager::close_app)
      .method("open_link", &MainMenu_Manager::open_link)
      .method("open_link_privacy", &MainMenu_Manager::open_link_privacy);
}
