#pragma once
// What a piece of ground is made of, for the tyres rolling on it: put it on a
// ground, road or patch collider (an icy stretch, a sand track). Ground
// without one is asphalt.
#include <string>

#include "engine/core/component.h"
#include "vehicle/tyre_model.h"

namespace vehicle {

class GroundSurface : public engine::Component {
 public:
  std::string surface = "asphalt";  // asphalt, snow, ice or sand
  float rolling_resistance = 0.0f;  // extra drag as a share of the load, as soft sand gives

  // The surface named; an unknown name is reported once (object and field) and taken as asphalt.
  Surface kind() const;

 private:
  mutable bool reported_ = false;
};

}  // namespace vehicle
