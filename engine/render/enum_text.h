/*
 * Converts enums to and from names through a table the caller supplies. enum_load tries
 * enum_from_text first, and only when the JSON is no string or matches no name does it build a
 * message listing the accepted names.
 */
#pragma once
// Render enums in scene data and QA scripts, written by name from a table of
// (value, name) pairs.
#include <string>
#include <string_view>
#include <utility>

#include "engine/reflect/field_codec.h"

namespace engine {

template <class E, size_t N>
using EnumTable = std::pair<E, const char*>[N];

template <class E, size_t N>
bool enum_from_text(const EnumTable<E, N>& table, E& v, std::string_view s) {
  // The match is exact, including case, and v keeps its old value when nothing fits.
  for (const auto& [value, name] : table)
    if (s == name) return v = value, true;
  return false;
}

template <class E, size_t N>
std::string enum_to_text(const EnumTable<E, N>& table, E v) {
  for (const auto& [value, name] : table)
    if (value == v) return name;
  // A value missing from the table is written as the first entry, so table order matters.
  return table[0].second;
}

template <class E, size_t N>
void enum_load(const EnumTable<E, N>& table, E& v, const nlohmann::json& j) {
  if (j.is_string() && enum_from_text(table, v, j.get<std::string>())) return;
  std::string message = "expected one of";
  for (const auto& [value, name] : table) message.append(" \"").append(name).append("\"");
  message.append(", found ");
  if (j.is_string())
    message.append("'").append(j.get<std::string>()).append("'");
  else
    message.append(json_kind(j));
  LoadContext::fail(message);
}

}  // namespace engine
