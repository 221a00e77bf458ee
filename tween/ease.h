#pragma once
// Easing curves: progress 0..1 in, eased progress out (0 at 0, 1 at 1).
namespace tween {

enum class Ease { linear, in_quad, out_quad, in_out_quad, in_out_sine };

float apply_ease(Ease ease, float t);

}  // namespace tween
