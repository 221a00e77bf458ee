#pragma once
// The bus's own trigger handler: refuelling at fuel points, the dwell in stop
// zones, the tyre swap between water and dry ground, and the fail zones.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Material;
class Texture;
}  // namespace engine

class collision_manager : public engine::Component {
 public:
  // The bus activated last, which is the driven one.
  static std::shared_ptr<collision_manager> instance;

  engine::Ref<engine::GameObject> road_tyre;
  engine::Ref<engine::GameObject> water_tyre;
  std::vector<std::shared_ptr<engine::Material>> materials_;  // paintable, for the paint shop
  std::vector<std::shared_ptr<engine::Texture>> textures;     // paints offered for this bus
  float distance_ = 0.0f;  // chase distance of the driving camera for this bus
  float height_ = 0.0f;    // chase height of the driving camera for this bus
  // How far ahead of a level's start marker the bus stands (m): a long bus starts with its
  // tail where the city bus's is, rather than in what stands behind the start.
  float start_ahead = 0.0f;

  void refill_tank();
  void level_fail_call();

  // Shows one tyre set and hides the other.
  void use_water_tyres(bool water);

  void on_enable() override;
  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_stay(engine::Collider& other) override;

 private:
  // The fuel point the bus is refuelling at; the one a full tank removes on the fuel-stop level.
  engine::Ref<engine::GameObject> refuel_point_;
};
