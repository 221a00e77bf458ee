#pragma once
// A loading panel. Activating it is all a caller does: in scene mode it loads
// scene_number in the background behind a progress slider and lets the new
// scene switch in once it is ready; in panel mode it fills the slider for 4 s
// and then opens panel_on in its place. A scene that cannot be loaded sends the
// player back to the menu.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/scene/scene_loader.h"

namespace engine {
class AsyncSceneLoad;
class Slider;
}  // namespace engine

class loading_with_scene : public engine::Component {
 public:
  int scene_number = 0;                      // build index loaded in scene mode
  engine::Ref<engine::GameObject> panel_on;  // opened at the end of panel mode
  engine::Ref<engine::GameObject> slider_;   // carries the progress slider
  bool load_scene = false;                   // true: scene mode; false: panel mode

  // The background load of this activation; empty until it has been asked for.
  const engine::AsyncSceneLoad* scene_load() const { return scene_load_.get(); }

  void on_enable() override;
  void update() override;

  engine::Routine loading_scene();
  engine::Routine opening_panel();

 private:
  engine::Slider* slider() const;
  static engine::SceneChoices choices();
  void give_up_loading();

  std::shared_ptr<engine::AsyncSceneLoad> scene_load_;
};
