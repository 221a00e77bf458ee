/*
 * Both conversions read a plain float through its own codec and then store it with set, so neither
 * can bypass the clamp.
 */
#include "engine/ui/unit_interval.h"

#include <algorithm>
#include <cmath>

namespace engine {

float clamp01(float value) {
  // NaN is tested first because std::clamp would hand it back: its comparisons with both bounds
  // are false.
  return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

void FieldCodec<UnitInterval>::load(UnitInterval& v, const nlohmann::json& j, LoadContext& ctx) {
  float raw = 0.0f;
  FieldCodec<float>::load(raw, j, ctx);
  v.set(raw);
}

std::string FieldCodec<UnitInterval>::to_text(UnitInterval v) {
  return FieldCodec<float>::to_text(v.get());
}

bool FieldCodec<UnitInterval>::from_text(UnitInterval& v, std::string_view s) {
  float raw = 0.0f;
  // Text that does not parse leaves v at its old value.
  if (!FieldCodec<float>::from_text(raw, s)) return false;
  v.set(raw);
  return true;
}

}  // namespace engine
