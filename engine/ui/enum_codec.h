#pragma once
// Enums in scene data and QA scripts, written by name ("filled", "radial360").
// An enum takes part by specialising EnumNames with its names in order:
//   template <> struct EnumNames<ImageType> {
//     static constexpr std::array<std::string_view, 2> names{"simple", "filled"};
//   };
#include <array>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/reflect/field_codec.h"

namespace engine {

template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  EnumNames<E>::names;
};

template <NamedEnum E>
struct FieldCodec<E> {
  static std::string type_name() { return "one of " + choices(); }
  static void load(E& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_string())
      LoadContext::fail("expected one of " + choices() + ", found " + json_kind(j));
    if (!from_text(v, j.get<std::string>()))
      LoadContext::fail("expected one of " + choices() + ", found '" + j.get<std::string>() + "'");
  }
  static std::string to_text(E v) {
    const auto index = static_cast<size_t>(v);
    return index < EnumNames<E>::names.size() ? std::string(EnumNames<E>::names[index]) : "?";
  }
  static bool from_text(E& v, std::string_view s) {
    for (size_t i = 0; i < EnumNames<E>::names.size(); ++i) {
      if (EnumNames<E>::names[i] != s) continue;
      v = static_cast<E>(i);
      return true;
    }
    return false;
  }

 private:
  static std::string choices() {
    std::string out;
    for (std::string_view name : EnumNames<E>::names)
      out += (out.empty() ? "" : ", ") + std::string(name);
    return out;
  }
};

}  // namespace engine
