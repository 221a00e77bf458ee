#pragma once
// Which way a slider or a scroll bar grows from its minimum to its maximum.
#include <array>
#include <string_view>

#include "engine/reflect/field_codec.h"

namespace engine {

enum class UiDirection { left_to_right, right_to_left, bottom_to_top, top_to_bottom };

template <>
struct EnumNames<UiDirection> {
  static constexpr std::array<std::string_view, 4> names{"left_to_right", "right_to_left",
                                                         "bottom_to_top", "top_to_bottom"};
};

// 0 for the horizontal directions, 1 for the vertical ones.
inline int axis_of(UiDirection d) {
  return d == UiDirection::bottom_to_top || d == UiDirection::top_to_bottom ? 1 : 0;
}
inline bool reversed(UiDirection d) {
  return d == UiDirection::right_to_left || d == UiDirection::top_to_bottom;
}

}  // namespace engine
