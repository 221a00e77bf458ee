/*
 * Applies the three speeds without the frame time, so the turn per second rises and falls with the
 * frame rate.
 */
#include "game/actors/csRotate.h"

#include "engine/core/transform.h"
#include "engine/reflect/registry.h"

void csRotate::update() {
  transform().rotate({XRotateSpeed, YRotateSpeed, ZRotateSpeed});
}

REGISTER_COMPONENT(csRotate, "csRotate") {
  t.field("XRotateSpeed", &csRotate::XRotateSpeed)
      .field("YRotateSpeed", &csRotate::YRotateSpeed)
      .field("ZRotateSpeed", &csRotate::ZRotateSpeed);
}
