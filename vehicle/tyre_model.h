#pragma once
// How a bus tyre grips: the ground it stands on, and how the grip builds up
// and falls away as the tyre slips sideways.
#include <optional>
#include <string_view>

namespace vehicle {

enum class Surface { asphalt, snow, ice, sand };

// "asphalt", "snow", "ice" or "sand"; nothing for any other name.
std::optional<Surface> surface_named(std::string_view name);

// Friction of one tyre set on each surface: the most sideways or lengthways force
// the tyre gives, as a share of the load on it.
struct SurfaceGrip {
  float asphalt = 0.62f;
  float snow = 0.26f;
  float ice = 0.09f;
  float sand = 0.42f;

  float on(Surface surface) const;
};

// The shape of the sideways grip against the slip angle (radians).
struct TyreCurve {
  float peak_slip = 0.12f;   // the tyre grips best at this slip angle (about 7 degrees)
  float slide_slip = 0.45f;  // from here on it slides
  float slide_share = 0.7f;  // share of the best grip left when sliding
};

// Share of the best grip a tyre gives at a slip angle: rising in proportion
// up to the peak, then falling to the sliding share.
float grip_share(const TyreCurve& curve, float slip_angle);

}  // namespace vehicle
