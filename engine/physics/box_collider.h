#pragma once
// A box-shaped collider: `size` across, centred at `center` in the object's space.
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

 protected:
  std::shared_ptr<ColliderShape> make_shape(glm::vec3 scale, bool convex) const override;
  glm::vec3 shape_offset() const override { return center; }
};

}  // namespace engine
