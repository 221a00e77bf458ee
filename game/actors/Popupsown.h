#pragma once
// Hides a set of popups whenever its own object is activated.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class Popupsown : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> popups;

  void on_enable() override;
};
