/*
 * Stores component types by name and by C++ type, and calls their methods by name. call_method
 * looks up the target's TypeInfo and the method, has convert_arg fit the argument to the method's
 * ArgKind, then runs the stored call. Text arguments go on to parse_arg, which uses the same
 * FieldCodec parsers as fields. Failed lookups and conversions come back as null, nullopt or an
 * error text.
 */
#include "engine/reflect/registry.h"

#include <charconv>

namespace engine {
namespace {

template <class List>
auto* find_named(const List& list, std::string_view name) {
  for (const auto& entry : list)
    if (entry.name == name) return &entry;
  // The cast gives both returns the same pointer type, which auto deduction needs; front is not
  // evaluated inside decltype, so an empty list is fine.
  return static_cast<decltype(&list.front())>(nullptr);
}

}  // namespace

const FieldInfo* TypeInfo::field(std::string_view n) const {
  return find_named(fields, n);
}
const MethodInfo* TypeInfo::method(std::string_view n) const {
  return find_named(methods, n);
}
const RoutineInfo* TypeInfo::routine(std::string_view n) const {
  return find_named(routines, n);
}
const StaticFieldInfo* TypeInfo::static_field(std::string_view n) const {
  return find_named(statics, n);
}

TypeRegistry& TypeRegistry::get() {
  // Built on first use, so registrations from static initialisers in different files work in any
  // order.
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  auto it = names_by_type_.find(type);
  return it == names_by_type_.end() ? nullptr : find(it->second);
}

// The name is copied into both maps before it is moved into info. Map entries stay in place as
// others are added, so the returned reference and the pointers from find stay valid.
TypeInfo& TypeRegistry::add(std::string name, std::type_index type) {
  names_by_type_.insert_or_assign(type, name);
  TypeInfo& info = by_name_[name];
  info.name = std::move(name);
  info.type = type;
  return info;
}

std::vector<std::string> TypeRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, info] : by_name_) out.push_back(name);
  return out;
}

std::string_view arg_kind_name(ArgKind kind) {
  switch (kind) {
    case ArgKind::none:
      return "no argument";
    case ArgKind::integer:
      return "an int";
    case ArgKind::real:
      return "a float";
    case ArgKind::boolean:
      return "a bool";
    case ArgKind::text:
      return "text";
  }
  return "?";
}

// An int widens to a float, but a float is not cut down to an int, and bools and ints do not mix.
// A missing argument becomes 0, 0.0, false or empty text. Text is parsed: for an integer, "5"
// gives 5 and "5.5" gives nullopt.
std::optional<MethodArg> convert_arg(const MethodArg& given, ArgKind wanted) {
  switch (wanted) {
    // A method without a parameter drops whatever was given.
    case ArgKind::none:
      return MethodArg{};
    case ArgKind::integer:
      if (auto* i = std::get_if<int>(&given)) return *i;
      if (auto* s = std::get_if<std::string>(&given)) return parse_arg(*s, wanted);
      if (std::holds_alternative<std::monostate>(given)) return 0;
      return std::nullopt;
    case ArgKind::real:
      if (auto* f = std::get_if<float>(&given)) return *f;
      if (auto* i = std::get_if<int>(&given)) return static_cast<float>(*i);
      if (auto* s = std::get_if<std::string>(&given)) return parse_arg(*s, wanted);
      if (std::holds_alternative<std::monostate>(given)) return 0.0f;
      return std::nullopt;
    case ArgKind::boolean:
      if (auto* b = std::get_if<bool>(&given)) return *b;
      if (auto* s = std::get_if<std::string>(&given)) return parse_arg(*s, wanted);
      if (std::holds_alternative<std::monostate>(given)) return false;
      return std::nullopt;
    case ArgKind::text:
      if (auto* s = std::get_if<std::string>(&given)) return *s;
      if (std::holds_alternative<std::monostate>(given)) return std::string();
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<MethodArg> parse_arg(std::string_view text, ArgKind wanted) {
  switch (wanted) {
    case ArgKind::none:
      return MethodArg{};
    case ArgKind::integer: {
      int v = 0;
      if (!FieldCodec<int>::from_text(v, text)) return std::nullopt;
      return v;
    }
    case ArgKind::real: {
      float v = 0;
      if (!FieldCodec<float>::from_text(v, text)) return std::nullopt;
      return v;
    }
    case ArgKind::boolean: {
      bool v = false;
      if (!FieldCodec<bool>::from_text(v, text)) return std::nullopt;
      return v;
    }
    case ArgKind::text:
      return std::string(text);
  }
  return std::nullopt;
}

std::string call_method(Component& target, std::string_view method, const MethodArg& arg) {
  // typeid on the reference gives the most derived type and the lookup is exact, so an
  // unregistered subclass of a registered type is not found.
  const TypeInfo* info = TypeRegistry::get().find(std::type_index(typeid(target)));
  if (!info) return "component type is not registered";
  const MethodInfo* m = info->method(method);
  if (!m) return info->name + " has no method " + std::string(method);
  auto converted = convert_arg(arg, m->arg);
  if (!converted)
    return info->name + "." + m->name + " takes " + std::string(arg_kind_name(m->arg));
  // The stored call reads its argument with std::get, which throws unless the right alternative is
  // already held.
  m->call(target, *converted);
  return {};
}

}  // namespace engine
