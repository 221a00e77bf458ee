#pragma once
// A float that stays within 0..1: every write clamps, loading from scene data
// and QA-script writes included, so 0.95 + 0.1 reads exactly 1.
#include <string>
#include <string_view>

#include "engine/reflect/field_codec.h"

namespace engine {

// NaN counts as 0, so a bad computation cannot leave a gauge undrawable.
float clamp01(float value);

class UnitInterval {
 public:
  UnitInterval() = default;
  explicit UnitInterval(float value) : value_(clamp01(value)) {}

  float get() const { return value_; }
  void set(float value) { value_ = clamp01(value); }

 private:
  float value_ = 0.0f;
};

template <>
struct FieldCodec<UnitInterval> {
  static std::string type_name() { return "float 0..1"; }
  static void load(UnitInterval& v, const nlohmann::json& j, LoadContext& ctx);
  static std::string to_text(UnitInterval v);
  static bool from_text(UnitInterval& v, std::string_view s);
};

}  // namespace engine
