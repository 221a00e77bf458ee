#pragma once
// The paint shop at a garage stop. A paint button hides the panel, circles the
// camera round the bus and plays the paint effect; 10 s later the bus wears
// the paint and the panel returns with its OK button. OK gives the bus and the
// driving controls back and completes the level 3 s later in real time.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class color_change : public engine::Component {
 public:
  static std::shared_ptr<color_change> instance;
  static int index_;  // the paint chosen last

  std::vector<engine::Ref<engine::GameObject>> bus;  // the level's buses, in garage order
  engine::Ref<engine::GameObject> particles_;
  engine::Ref<engine::GameObject> ok_btn;

  void bus_color_change(int number);
  void change_it();
  void ok_();
  engine::Routine complete_after_ok();

  void on_enable() override;

 private:
  void paint_bus();
};
