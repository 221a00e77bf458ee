/*
 * Starts one endless tween and leaves the motion to it, so there is no update here. Linear easing
 * keeps the speed even, and only multiples of 360 degrees restart without a visible jump.
 */
#include "game/actors/RotationHelper.h"

#include "engine/reflect/registry.h"
#include "tween/tween_service.h"

void RotationHelper::start() {
  tween::TweenService::get()
      .local_rotate(*game_object(), {static_cast<float>(rotation), 0.0f, 0.0f}, duration,
                    tween::RotateMode::by_local)
      ->set_ease(tween::Ease::linear)
      .set_loops(-1, tween::LoopType::restart);
}

REGISTER_COMPONENT(RotationHelper, "RotationHelper") {
  t.field("duration", &RotationHelper::duration).field("rotation", &RotationHelper::rotation);
}
