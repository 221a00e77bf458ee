#pragma once
// The mode screen: remembers the selected game mode for the rest of the run.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class mode_selection : public engine::Component {
 public:
  // 0 city, 1 snow, 2 desert, 3 parking, 4 stunt.
  int mode_number = 0;
  // Lock marks over the city, snow, desert and parking buttons; stunt has none.
  std::vector<engine::Ref<engine::GameObject>> locks;

  // The screen activated or picked on last; kept after its scene is gone, so the gameplay
  // scene reads the mode.
  static std::shared_ptr<mode_selection> instance;

  void mode_index(int index_);

  // The selected mode, or 0 (city) when no mode screen has been shown in this run.
  static int selected_mode();
  static bool has_selection() { return instance != nullptr; }
  // The unlock value the mode before `mode` must pass for `mode` to open (0: always open).
  static int opening_value(int mode);

  void on_enable() override;
};
