#pragma once
// A passenger who runs over the walkable ground to the stop zone (the object
// tagged "stand") on a navigation agent, around whatever stands in the way,
// drawing the rest of its path on the ground and a marker where it is going.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Animator;
class LineRenderer;
class NavMeshAgent;
}  // namespace engine

class playercontoller : public engine::Component {
 public:
  engine::Ref<engine::NavMeshAgent> myagaent;
  engine::Ref<engine::Animator> myanim;
  engine::Ref<engine::LineRenderer> mylineRender;
  engine::Ref<engine::GameObject> Clickmarkobject;
  engine::Ref<engine::GameObject> visualobject;  // holds the marker while on the way
  engine::Ref<engine::GameObject> target;

  void ClickToMove();
  void Setdestitation(glm::vec3 point);
  void Drawpath();

  void start() override;
  void update() override;

 private:
  void set_running(bool running);
};
