/*
 * Reads single JSON values and pieces of text into ints, floats, bools, strings and object
 * references, and writes numbers and bools back as text. The load functions check the JSON kind
 * first and report a mismatch through LoadContext::fail, which throws DataError, with json_kind
 * wording what was found. The from_text functions return false for bad input instead and leave the
 * target as it was.
 */
#include "engine/reflect/field_codec.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

#include "engine/reflect/registry.h"

namespace engine {

std::string json_kind(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a bool";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "an integer";
    case nlohmann::json::value_t::number_float:
      return "a number";
    case nlohmann::json::value_t::string:
      return "text";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "an unexpected value";
  }
}

std::string component_type_label(const std::type_info& type) {
  if (const TypeInfo* info = TypeRegistry::get().find(std::type_index(type))) return info->name;
  return "component";
}

Component* named_component(const GameObject& object, const std::string& id,
                           const nlohmann::json& j) {
  // Unknown keys are refused first; a misspelt "component" would otherwise look like a reference
  // that names no type.
  for (const auto& [key, value] : j.items())
    if (key != "object" && key != "component") LoadContext::fail("unknown key '" + key + "'");
  if (!j.contains("component")) return nullptr;
  const nlohmann::json& type = j["component"];
  if (!type.is_string())
    LoadContext::fail("expected a component type name, found " + json_kind(type));
  Component* c = object.get_component(type.get<std::string>());
  if (!c) LoadContext::fail("object '" + id + "' has no " + type.get<std::string>() + " component");
  return c;
}

int json_int(const nlohmann::json& j) {
  constexpr double kLowest = std::numeric_limits<int>::min();
  constexpr double kHighest = std::numeric_limits<int>::max();
  const auto out_of_range = [&j] {
    LoadContext::fail("expected an integer from " +
                      std::to_string(std::numeric_limits<int>::min()) + " to " +
                      std::to_string(std::numeric_limits<int>::max()) + ", found " + j.dump());
  };
  // Compared as doubles, which hold every int exactly; the unsigned case cannot be negative.
  double n = 0.0;
  // Unsigned is tested first because is_number_integer is also true for unsigned values, and
  // reading those as int64_t could wrap the largest ones.
  if (j.is_number_unsigned()) {
    if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(kHighest)) out_of_range();
    n = static_cast<double>(j.get<std::uint64_t>());
  } else if (j.is_number_integer()) {
    n = static_cast<double>(j.get<std::int64_t>());
  } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
    // Only floats without a fraction get here: 3.0 becomes 3, while 3.5 goes to the branch below.
    // An infinity would pass the floor test and is caught by the range check.
    n = j.get<double>();
  } else {
    LoadContext::fail("expected an integer, found " + json_kind(j));
  }
  // Must come before the cast, since converting a double outside int's range is undefined
  // behaviour.
  if (n < kLowest || n > kHighest) out_of_range();
  return static_cast<int>(n);
}

void FieldCodec<int>::load(int& v, const nlohmann::json& j, LoadContext&) {
  v = json_int(j);
}
std::string FieldCodec<int>::to_text(int v) {
  return std::to_string(v);
}
bool FieldCodec<int>::from_text(int& v, std::string_view s) {
  // Parsed aside: from_chars stores a prefix ("4" of "4.5") even when the rest fails.
  int parsed = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed);
  // Both tests are needed: "4.5" parses without error but stops at the dot, while "3000000000" is
  // read to its end but reports an out of range error.
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  v = parsed;
  return true;
}

float json_float(const nlohmann::json& j) {
  if (!j.is_number()) LoadContext::fail("expected a number, found " + json_kind(j));
  const double n = j.get<double>();
  // Written as a negation so that NaN, which fails the comparison, is refused too; 1e39 is refused
  // because a float ends near 3.4e38.
  if (!(std::fabs(n) <= std::numeric_limits<float>::max()))
    LoadContext::fail("number " + j.dump() + " is out of range");
  return static_cast<float>(n);
}

void FieldCodec<float>::load(float& v, const nlohmann::json& j, LoadContext&) {
  v = json_float(j);
}
std::string FieldCodec<float>::to_text(float v) {
  std::ostringstream out;
  // Default stream formatting keeps six significant digits, so 1234567 is written as 1.23457e+06.
  out << v;
  return out.str();
}
bool FieldCodec<float>::from_text(float& v, std::string_view s) {
  std::string text(s);
  char* end = nullptr;
  float parsed = std::strtof(text.c_str(), &end);
  // Empty text needs its own test, as strtof then stops at the start, which is also the end.
  // "1e40" overflows to infinity and isfinite refuses it, as it does "inf" and "nan".
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(parsed)) return false;
  v = parsed;
  return true;
}

void FieldCodec<bool>::load(bool& v, const nlohmann::json& j, LoadContext&) {
  if (!j.is_boolean()) LoadContext::fail("expected true or false, found " + json_kind(j));
  v = j.get<bool>();
}
std::string FieldCodec<bool>::to_text(bool v) {
  return v ? "true" : "false";
}
bool FieldCodec<bool>::from_text(bool& v, std::string_view s) {
  if (s == "true" || s == "1") return v = true, true;
  if (s == "false" || s == "0") return v = false, true;
  return false;
}

void FieldCodec<std::string>::load(std::string& v, const nlohmann::json& j, LoadContext&) {
  if (!j.is_string()) LoadContext::fail("expected text, found " + json_kind(j));
  v = j.get<std::string>();
}
bool FieldCodec<std::string>::from_text(std::string& v, std::string_view s) {
  v = std::string(s);
  return true;
}

void FieldCodec<Ref<GameObject>>::load(Ref<GameObject>& v, const nlohmann::json& j,
                                       LoadContext& ctx) {
  if (j.is_null()) return v.reset();
  if (!j.is_string()) LoadContext::fail("expected an object id, found " + json_kind(j));
  const std::string id = j.get<std::string>();
  // Asked before ctx.object, which throws for an id that is missing from the scene.
  if (ctx.left_out(id)) return v.reset();
  v.reset(&ctx.object(id));
}

}  // namespace engine
