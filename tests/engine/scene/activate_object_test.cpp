/*
 * Checks that a button click, bound by component and method name, reaches a component on the
 * button's own object and through it switches a second object on or off.
 */
#include "engine/scene/activate_object.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/ui/button.h"

namespace {

TEST(ActivateObject, AButtonOpensAndClosesAnotherObject) {
  engine::Engine::reset();
  engine::Scene& scene = engine::Engine::get().scene();
  engine::GameObject& panel = scene.create_object("Panel");
  panel.set_active(false);
  engine::GameObject& opener = scene.create_object("Opener");
  opener.add_component<engine::ActivateObject>().target.reset(&panel);
  auto& button = opener.add_component<engine::Button>();
  for (const char* method : {"activate", "deactivate"}) {
    engine::UiBinding binding;
    binding.target.reset(&opener);
    binding.component = "ActivateObject";
    binding.method = method;
    // Replaces the list instead of adding to it, so each click runs only the method under test.
    button.on_click.bindings = {binding};
    EXPECT_TRUE(button.click().empty());
    EXPECT_EQ(panel.active_self(), std::string(method) == "activate") << method;
  }
}

}  // namespace
