/*
 * Adds each frame's share of the fill time to the image, whose own fill amount holds the progress.
 * A frame of 1/60 s adds 1/360. Filling and LoadNextLevel are independent: a full image does not
 * change the scene.
 */
#include "game/frontend/loadingImage.h"

#include "engine/reflect/registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/clock.h"
#include "engine/ui/image.h"

std::shared_ptr<loadingImage> loadingImage::instance;

namespace {

constexpr float kSecondsToFill = 6.0f;

}  // namespace

void loadingImage::start() {
  // The static shares ownership, so this component stays in memory until another start replaces
  // it.
  instance = std::static_pointer_cast<loadingImage>(shared_from_this());
}

void loadingImage::update() {
  if (engine::Image* image = LoadingImage.get())
    image->set_fill_amount(image->fill_amount() + engine::Time::delta_time() / kSecondsToFill);
}

void loadingImage::LoadNextLevel() {
  engine::SceneManager& scenes = engine::SceneManager::get();
  scenes.load_scene(scenes.active_index() + 1);
}

REGISTER_COMPONENT(loadingImage, "loadingImage") {
  t.field("LoadingImage", &loadingImage::LoadingImage);
  t.method("LoadNextLevel", &loadingImage::LoadNextLevel);
  t.instance_field("instance", &loadingImage::instance);
}
