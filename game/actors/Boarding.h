#pragma once
// A passenger at a stop who gets on the bus. While the bus stands at the stop
// with a door open, the passenger runs over the walkable ground to the kerb by
// the nearest open door (its own playercontoller and navigation agent), steps
// from there into the doorway and is gone: aboard the bus.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class Boarding : public engine::Component {
 public:
  enum class Step { waiting, to_door, stepping_in, aboard };

  // What a passenger does next: it heads for a door that is open and near enough
  // (a door farther away is a bus at another stop), steps in once close to it, and
  // boards at the doorway. A door that shuts before it is near leaves it waiting at
  // the kerb; one that shuts as it steps in does not stop it.
  Step next(Step now, bool door_open, float to_door) const;

  engine::Ref<engine::GameObject> group;  // goes from view once aboard: figure, path, marker
  float reach = 16.0f;                    // m: a door this near belongs to the bus at this stop
  float step_in = 3.0f;    // m from the doorway where it leaves its path and steps in
  float speed = 2.6f;      // m/s stepping in
  float aboard_at = 0.3f;  // m from the doorway where it is inside

  Step step() const { return step_; }

  void update() override;

 private:
  void head_for(glm::vec3 doorway);
  void take_over_from_path();
  void board();

  Step step_ = Step::waiting;
  glm::vec3 doorway_{0.0f};
};
