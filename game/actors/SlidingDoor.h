#pragma once
// A door leaf that slides out and along the side of its bus while its animator
// is in the "open" state and back while in "close"; a disabled animator holds it.
#include <glm/glm.hpp>

#include "engine/core/component.h"

class SlidingDoor : public engine::Component {
 public:
  glm::vec3 open_offset{0.05f, 0.0f, 1.1f};  // from the closed pose, in the parent's space
  float seconds = 0.8f;                      // to open or close fully

  ~SlidingDoor() override;

  float openness() const { return openness_; }
  // Whether any door anywhere stands even a little open: passengers look for a door only then.
  static bool any_ajar() { return ajar_ > 0; }
  // Where the leaf stands shut, in the world: the doorway passengers step through.
  glm::vec3 doorway() const;

  void start() override;
  void late_update() override;

 private:
  glm::vec3 closed_{0.0f};
  void set_openness(float openness);

  float openness_ = 0.0f;       // 0 closed, 1 open
  static inline int ajar_ = 0;  // doors with openness_ above 0
};
