/*
 * Moves a door leaf between the closed pose captured at start and that pose plus open_offset,
 * following the animator's state. Changes of openness go through set_openness, which maintains the
 * shared count behind any_ajar.
 */
#include "game/actors/SlidingDoor.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/time/clock.h"

// A door destroyed while ajar takes itself out of the shared count.
SlidingDoor::~SlidingDoor() {
  set_openness(0.0f);
}

void SlidingDoor::set_openness(float openness) {
  // The count changes only when openness leaves or reaches zero: 0 to 0.2 adds 1, 0.2 to 0.5 adds
  // nothing, 0.5 to 0 takes 1 away.
  ajar_ += (openness > 0.0f) - (openness_ > 0.0f);
  openness_ = openness;
}

void SlidingDoor::start() {
  closed_ = transform().local_position();
}

glm::vec3 SlidingDoor::doorway() const {
  // The stored closed pose is used, so the doorway follows the parent but not the sliding leaf.
  const engine::Transform* parent = transform().parent();
  return parent ? parent->transform_point(closed_) : closed_;
}

void SlidingDoor::late_update() {
  const auto* anim = game_object()->get_component<engine::Animator>();
  if (!anim || !anim->enabled() || anim->state().empty()) return;
  const float goal = anim->state() == "open" ? 1.0f : 0.0f;
  // With no duration set, one step covers the whole way.
  const float step = seconds > 0.0f ? engine::Time::delta_time() / seconds : 1.0f;
  set_openness(goal > openness_ ? std::min(goal, openness_ + step)
                                : std::max(goal, openness_ - step));
  const glm::vec3 leaf = closed_ + open_offset * openness_;
  if (leaf != transform().local_position()) transform().set_local_position(leaf);
}

REGISTER_COMPONENT(SlidingDoor, "SlidingDoor") {
  t.field("open_offset", &SlidingDoor::open_offset).field("seconds", &SlidingDoor::seconds);
}
