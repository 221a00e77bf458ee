#pragma once
// A text label. The renderer lays the text out inside the element's rect by
// the alignment; line breaks in the text start new lines.
#include <array>
#include <string>
#include <string_view>

#include "engine/reflect/field_codec.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class TextAlignment {
  upper_left,
  upper_center,
  upper_right,
  middle_left,
  middle_center,
  middle_right,
  lower_left,
  lower_center,
  lower_right,
};

template <>
struct EnumNames<TextAlignment> {
  static constexpr std::array<std::string_view, 9> names{
      "upper_left",   "upper_center", "upper_right",  "middle_left", "middle_center",
      "middle_right", "lower_left",   "lower_center", "lower_right"};
};

class Text : public Graphic {
 public:
  Text() { colour = {0.2f, 0.2f, 0.2f, 1.0f}; }

  std::string text;
  int font_size = 14;
  TextAlignment alignment = TextAlignment::upper_left;
  bool bold = false;

  // For button bindings and game code alike.
  void set_text(std::string value) { text = std::move(value); }

  static void describe(TypeBuilder<Text>& t);
};

}  // namespace engine
