#pragma once
// The dashboard's speedometer: the active car's road speed as a whole number
// of km/h on `readout`, and as the share of its top speed on the dial's
// `needle` (a filled image). With no car on the road it reads 0.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace vehicle {

class Speedometer : public engine::Component {
 public:
  engine::Ref<engine::Text> readout;
  engine::Ref<engine::Image> needle;
  float dial_share = 0.75f;  // how much of the ring the dial's scale spans

  void update() override;
};

}  // namespace vehicle
