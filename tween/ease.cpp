/*
 * Turns linear progress into eased progress with one formula per curve; t is not clamped here.
 */
#include "tween/ease.h"

#include <cmath>
#include <numbers>

namespace tween {

float apply_ease(Ease ease, float t) {
  switch (ease) {
    case Ease::linear:
      return t;
    case Ease::in_quad:
      return t * t;
    case Ease::out_quad:
      return t * (2.0f - t);
    case Ease::in_out_quad:
      // Two parabolas meet at 0.5: 0.25 gives 0.125 and 0.75 gives 0.875.
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::in_out_sine:
      return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t);
  }
  return t;
}

}  // namespace tween
