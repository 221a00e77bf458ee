#pragma once
// A sprite or a plain colour in the element's rect. A filled image shows
// fill_amount of itself: horizontal fills from the left, vertical from the
// bottom, radial360 clockwise from the top. The fill stays within 0..1 on
// every write, loading included. A corner radius (in canvas units) rounds the
// corners of simple and horizontally or vertically filled images.
#include <array>
#include <string>
#include <string_view>

#include "engine/reflect/field_codec.h"
#include "engine/ui/graphic.h"
#include "engine/ui/unit_interval.h"

namespace engine {

enum class ImageType { simple, filled };
enum class FillMethod { horizontal, vertical, radial360 };

template <>
struct EnumNames<ImageType> {
  static constexpr std::array<std::string_view, 2> names{"simple", "filled"};
};
template <>
struct EnumNames<FillMethod> {
  static constexpr std::array<std::string_view, 3> names{"horizontal", "vertical", "radial360"};
};

class Image : public Graphic {
 public:
  std::string sprite;  // texture name; empty draws the plain colour
  ImageType type = ImageType::simple;
  FillMethod fill_method = FillMethod::horizontal;
  float corner_radius = 0.0f;

  float fill_amount() const { return fill_amount_.get(); }
  void set_fill_amount(float amount) { fill_amount_.set(amount); }

  static void describe(TypeBuilder<Image>& t);

 private:
  UnitInterval fill_amount_{1.0f};
};

}  // namespace engine
