#pragma once
// A passenger stop on a route. When the player bus drives in, the stop takes
// the bus out of the player's hands for a scripted sequence (horn, passengers
// walking, the fade view, the route markers handed on) and then releases the
// bus or, at the final stop, completes the level. A garage stop holds the bus
// until the stop zone's dwell is full and the paint panel opens.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class pick_drop_point : public engine::Component {
 public:
  using ObjectRef = engine::Ref<engine::GameObject>;

  // The stop that started last; the bus's trigger handler reads its garage_level.
  static std::shared_ptr<pick_drop_point> instance;
  // The stop the player bus drove into last: the one whose zone it stands in.
  static engine::Ref<pick_drop_point> arrived;

  ObjectRef StandPasengers;
  ObjectRef fadecamera;
  ObjectRef currentpoint;
  ObjectRef nextpoint;
  bool drop_ = false;  // true: the bus drives on afterwards; false: the route ends here
  bool garage_level = false;
  bool change_rotation = false;
  ObjectRef new_position;

  void EnablePassengers();
  void showfadecam();
  void offfadecam();
  void rotate_bus();
  void disablepasenger();
  void startplayer();
  void CompleteLevell();
  void for_garage();

  // One physics step of the bus standing in a stop zone (tagged "stand"):
  // fills the level's dwell gauge and, once it is full, closes the zone.
  static void stand_dwell(engine::GameObject& stand);
  // The stop a full dwell belongs to: the one the bus arrived at, else the one registered last.
  static pick_drop_point* serving();

  void start() override;
  void on_trigger_enter(engine::Collider& other) override;
};
