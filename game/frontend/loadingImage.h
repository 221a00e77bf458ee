#pragma once
// A fill image that fills over 6 s and never empties again; its scene data may
// also jump straight to the next scene of the build order.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
}

class loadingImage : public engine::Component {
 public:
  engine::Ref<engine::Image> LoadingImage;

  // The one started last.
  static std::shared_ptr<loadingImage> instance;

  // Loads the scene after the current one in build order, at once.
  void LoadNextLevel();

  void start() override;
  void update() override;
};
