/*
 * Maps surface names to surfaces, surfaces to grip, and a slip angle to the share of that grip a
 * tyre keeps.
 */
#include "vehicle/tyre_model.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

std::optional<Surface> surface_named(std::string_view name) {
  if (name == "asphalt") return Surface::asphalt;
  if (name == "snow") return Surface::snow;
  if (name == "ice") return Surface::ice;
  if (name == "sand") return Surface::sand;
  return std::nullopt;
}

float SurfaceGrip::on(Surface surface) const {
  switch (surface) {
    case Surface::snow:
      return snow;
    case Surface::ice:
      return ice;
    case Surface::sand:
      return sand;
    case Surface::asphalt:
      break;
  }
  return asphalt;
}

// With peak_slip 0.1, slide_slip 0.5 and slide_share 0.7, a slip of 0.05 gives 0.5 and 0.3 gives
// 0.85.
float grip_share(const TyreCurve& curve, float slip_angle) {
  const float slip = std::abs(slip_angle);
  if (curve.peak_slip <= 0.0f) return 1.0f;
  if (slip <= curve.peak_slip) return slip / curve.peak_slip;
  // The floor avoids dividing by zero when both slips are equal.
  const float span = std::max(curve.slide_slip - curve.peak_slip, 1e-4f);
  const float t = std::min((slip - curve.peak_slip) / span, 1.0f);
  return 1.0f + (curve.slide_share - 1.0f) * t;
}

}  // namespace vehicle
