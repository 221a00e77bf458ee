#pragma once
// A fill image that starts empty on every activation and fills over 10 s.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
}

class loadingbar : public engine::Component {
 public:
  engine::Ref<engine::Image> LoadingImage;

  void on_enable() override;
  void update() override;
};
