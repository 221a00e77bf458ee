#pragma once
// Scrolls its renderer's main texture sideways, as a moving belt or a train's
// passing scenery.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class MeshRenderer;
}

namespace Train {

class ScrollTexture : public engine::Component {
 public:
  float scrollSpeed = 0.5f;  // a tenth of it in texture units per second
  float offset = 0.0f;

  void on_enable() override;
  void update() override;

 private:
  engine::Ref<engine::MeshRenderer> renderer_;
};

}  // namespace Train
