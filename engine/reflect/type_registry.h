/*
 * Describes component types as tables of type-erased functions, so that code holding only a
 * Component and a name can fill fields, run methods and make routines. TypeBuilder writes those
 * tables: it wraps member pointers of T in lambdas that cast the Component back to T, and appends
 * them to the TypeInfo it was given. TypeRegistry owns the TypeInfos, so a type is added there
 * first and described afterwards. Arguments must pass through convert_arg before a method's call,
 * since the wrappers expect the exact kind.
 */
#pragma once
// The type registry: every component type by its class name, with its fields
// (filled from scene data and QA scripts), methods callable by name (UI
// bindings, delayed calls), routines and class-level fields. Headers describe
// their types through this one; files that register a type include registry.h.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/field_codec.h"

namespace engine {

// Argument of a method called by name: none, or one int, float, bool or text.
using MethodArg = std::variant<std::monostate, int, float, bool, std::string>;
// The kinds match MethodArg's alternatives one for one: integer goes with int, real with float and
// text with std::string.
enum class ArgKind { none, integer, real, boolean, text };

std::string_view arg_kind_name(ArgKind kind);
// Parses a QA-script or binding argument as the method expects it; nullopt when it does not fit.
std::optional<MethodArg> convert_arg(const MethodArg& given, ArgKind wanted);
std::optional<MethodArg> parse_arg(std::string_view text, ArgKind wanted);

struct FieldInfo {
  std::string name;
  std::string type_name;
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> load;
  std::function<std::optional<std::string>(const Component&)> to_text;  // nullopt: not a scalar
  // False when the text does not parse or the field has no text form.
  std::function<bool(Component&, std::string_view)> from_text;
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::none;
  // Expects an argument already converted to the kind in arg; std::get in the wrappers throws
  // std::bad_variant_access otherwise.
  std::function<void(Component&, const MethodArg&)> call;
};

struct RoutineInfo {
  std::string name;
  std::function<Routine(Component&)> make;
};

struct StaticFieldInfo {
  std::string name;
  std::string type_name;
  std::function<std::optional<std::string>()> to_text;
  std::function<bool(std::string_view)> from_text;
};

struct TypeInfo {
  std::string name;
  // std::type_index has no default constructor, and operator[] in TypeRegistry::add needs TypeInfo
  // to have one; void fills the place until add sets the real type.
  std::type_index type = typeid(void);
  // Left empty for types that are abstract or have no default constructor, so test it before
  // calling.
  std::function<std::shared_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::vector<RoutineInfo> routines;
  std::vector<StaticFieldInfo> statics;

  const FieldInfo* field(std::string_view n) const;
  const MethodInfo* method(std::string_view n) const;
  const RoutineInfo* routine(std::string_view n) const;
  const StaticFieldInfo* static_field(std::string_view n) const;
};

class TypeRegistry {
 public:
  static TypeRegistry& get();
  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  TypeInfo& add(std::string name, std::type_index type);
  std::vector<std::string> names() const;

 private:
  // std::less<> lets find take a string_view without building a std::string.
  std::map<std::string, TypeInfo, std::less<>> by_name_;
  // Holds names, so a lookup by type goes on through by_name_ as a second step.
  std::map<std::type_index, std::string> names_by_type_;
};

// Calls a registered method on a component. Returns an error text, empty on success.
std::string call_method(Component& target, std::string_view method, const MethodArg& arg = {});

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class V>
  TypeBuilder& field(std::string name, V T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.type_name = FieldCodec<V>::type_name();
    // The cast is unchecked: the component passed in must really be a T, which holds when its
    // TypeInfo was found by its own runtime type.
    f.load = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
      FieldCodec<V>::load(static_cast<T&>(c).*member, j, ctx);
    };
    // Decided at compile time: an int or named enum field gets working text functions, while a
    // list or reference field gets stubs that return nullopt and false.
    if constexpr (TextCodec<V>) {
      f.to_text = [member](const Component& c) -> std::optional<std::string> {
        return FieldCodec<V>::to_text(static_cast<const T&>(c).*member);
      };
      f.from_text = [member](Component& c, std::string_view text) {
        return FieldCodec<V>::from_text(static_cast<T&>(c).*member, text);
      };
    } else {
      f.to_text = [](const Component&) { return std::optional<std::string>(); };
      f.from_text = [](Component&, std::string_view) { return false; };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // The overload is chosen by the member function's parameter type, which also fixes the ArgKind;
  // a method must return void and take at most one argument.
  TypeBuilder& method(std::string name, void (T::*fn)()) {
    return add_method(std::move(name), ArgKind::none,
                      [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); });
  }
  TypeBuilder& method(std::string name, void (T::*fn)(int)) {
    return add_method(std::move(name), ArgKind::integer, [fn](Component& c, const MethodArg& a) {
      (static_cast<T&>(c).*fn)(std::get<int>(a));
    });
  }
  TypeBuilder& method(std::string name, void (T::*fn)(float)) {
    return add_method(std::move(name), ArgKind::real, [fn](Component& c, const MethodArg& a) {
      (static_cast<T&>(c).*fn)(std::get<float>(a));
    });
  }
  TypeBuilder& method(std::string name, void (T::*fn)(bool)) {
    return add_method(std::move(name), ArgKind::boolean, [fn](Component& c, const MethodArg& a) {
      (static_cast<T&>(c).*fn)(std::get<bool>(a));
    });
  }
  TypeBuilder& method(std::string name, void (T::*fn)(std::string)) {
    return add_method(std::move(name), ArgKind::text, [fn](Component& c, const MethodArg& a) {
      (static_cast<T&>(c).*fn)(std::get<std::string>(a));
    });
  }

  TypeBuilder& routine(std::string name, Routine (T::*fn)()) {
    info_.routines.push_back(
        {std::move(name), [fn](Component& c) { return (static_cast<T&>(c).*fn)(); }});
    return *this;
  }

  // Keeps the address, not a copy: the variable must live as long as the registry entry is used,
  // and reads show its current value.
  template <class V>
  TypeBuilder& static_field(std::string name, V* variable) {
    StaticFieldInfo s;
    s.name = std::move(name);
    s.type_name = FieldCodec<V>::type_name();
    if constexpr (TextCodec<V>) {
      s.to_text = [variable]() -> std::optional<std::string> {
        return FieldCodec<V>::to_text(*variable);
      };
      s.from_text = [variable](std::string_view text) {
        return FieldCodec<V>::from_text(*variable, text);
      };
    } else {
      s.to_text = []() { return std::optional<std::string>(); };
      s.from_text = [](std::string_view) { return false; };
    }
    info_.statics.push_back(std::move(s));
    return *this;
  }

  // A registered instance: reads "null", "alive" or "destroyed" in QA scripts.
  template <class C>
  TypeBuilder& instance_field(std::string name, std::shared_ptr<C>* variable) {
    StaticFieldInfo s;
    s.name = std::move(name);
    s.type_name = "instance";
    s.to_text = [variable]() -> std::optional<std::string> {
      // Checked first, because the next line dereferences the pointer.
      if (!*variable) return "null";
      return component_alive(**variable) ? "alive" : "destroyed";
    };
    // Instances can be read as text but not set from it.
    s.from_text = [](std::string_view) { return false; };
    info_.statics.push_back(std::move(s));
    return *this;
  }

 private:
  TypeBuilder& add_method(std::string name, ArgKind kind,
                          std::function<void(Component&, const MethodArg&)> call) {
    info_.methods.push_back({std::move(name), kind, std::move(call)});
    return *this;
  }
  // Refers to the TypeInfo given to the constructor, so what is described lands there at once,
  // with no final build step.
  TypeInfo& info_;
};

}  // namespace engine
