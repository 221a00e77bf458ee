#pragma once
// A waiting passenger that, once a stop enables it, turns to face its
// destination and walks straight to it.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class Passengers : public engine::Component {
 public:
  static std::shared_ptr<Passengers> instance;

  engine::Ref<engine::GameObject> des;

  void start() override;
  void update() override;
};
