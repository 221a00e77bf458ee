#pragma once
// How each kind of field value is read from scene data (JSON) and, for
// scalars, written and read as text by QA scripts. Other modules add their own
// specialisations (UI event bindings, materials, clips). The header declares
// JSON only: a templated reader keeps the JSON type a template parameter, so
// its body compiles where it is used, in a file that includes the JSON header
// (engine/reflect/registry.h does, for the fields it describes).
#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {

// A problem in scene data; the loader adds the file, object id and field.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the loader offers a field while it is being filled.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // The object with this id in the scene being built; throws DataError when missing.
  virtual GameObject& object(std::string_view id) = 0;
  // The id names an object this load leaves out (a choice not taken): references to it read null.
  virtual bool left_out(std::string_view /*id*/) const { return false; }
  [[noreturn]] static void fail(const std::string& message) { throw DataError(message); }
};

std::string json_kind(const nlohmann::json& j);
std::string component_type_label(const std::type_info& type);
// The component named by {"object": id, "component": "Type"}, nullptr when the
// reference names no type; throws DataError for an unknown key or a missing component.
Component* named_component(const GameObject& object, const std::string& id,
                           const nlohmann::json& j);

template <class V>
struct FieldCodec;

// A JSON number that fits a float, or a whole number that fits an int; both
// throw DataError for anything else.
float json_float(const nlohmann::json& j);
int json_int(const nlohmann::json& j);

template <class V>
concept TextCodec = requires(V& v, std::string_view s) {
  { FieldCodec<V>::to_text(v) } -> std::convertible_to<std::string>;
  { FieldCodec<V>::from_text(v, s) } -> std::convertible_to<bool>;
};

template <>
struct FieldCodec<int> {
  static std::string type_name() { return "int"; }
  static void load(int& v, const nlohmann::json& j, LoadContext&);
  static std::string to_text(int v);
  static bool from_text(int& v, std::string_view s);
};
template <>
struct FieldCodec<float> {
  static std::string type_name() { return "float"; }
  static void load(float& v, const nlohmann::json& j, LoadContext&);
  static std::string to_text(float v);
  static bool from_text(float& v, std::string_view s);
};
template <>
struct FieldCodec<bool> {
  static std::string type_name() { return "bool"; }
  static void load(bool& v, const nlohmann::json& j, LoadContext&);
  static std::string to_text(bool v);
  static bool from_text(bool& v, std::string_view s);
};
template <>
struct FieldCodec<std::string> {
  static std::string type_name() { return "text"; }
  static void load(std::string& v, const nlohmann::json& j, LoadContext&);
  static std::string to_text(const std::string& v) { return v; }
  static bool from_text(std::string& v, std::string_view s);
};

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static std::string type_name() { return "vec" + std::to_string(N); }
  template <class Json = nlohmann::json>
  static void load(V& v, const std::type_identity_t<Json>& j, LoadContext&) {
    if (!j.is_array() || j.size() != N)
      LoadContext::fail("expected an array of " + std::to_string(N) + " numbers, found " +
                        json_kind(j));
    for (int i = 0; i < N; ++i) {
      if (!j[i].is_number())
        LoadContext::fail("expected a number in the array, found " + json_kind(j[i]));
      v[i] = json_float(j[i]);
    }
  }
};

// An object reference: the object's id in the scene file, or null.
template <>
struct FieldCodec<Ref<GameObject>> {
  static std::string type_name() { return "object"; }
  static void load(Ref<GameObject>& v, const nlohmann::json& j, LoadContext& ctx);
};

// A component reference: an object id (its first component of the type), or
// {"object": id, "component": "Type"}; null for none.
template <class T>
requires std::is_base_of_v<Component, T>
struct FieldCodec<Ref<T>> {
  static std::string type_name() { return component_type_label(typeid(T)); }
  template <class Json = nlohmann::json>
  static void load(Ref<T>& v, const std::type_identity_t<Json>& j, LoadContext& ctx) {
    if (j.is_null()) return v.reset();
    std::string id;
    if (j.is_string()) {
      id = j.template get<std::string>();
    } else if (j.is_object() && j.contains("object") && j["object"].is_string()) {
      id = j["object"].template get<std::string>();
    } else {
      LoadContext::fail("expected an object id, found " + json_kind(j));
    }
    if (ctx.left_out(id)) return v.reset();
    GameObject& object = ctx.object(id);
    Component* named = j.is_object() ? named_component(object, id, j) : nullptr;
    T* c = named ? dynamic_cast<T*>(named) : object.get_component<T>();
    if (named && !c)
      LoadContext::fail(std::string(named->type_name()) + " on object '" + id + "' is not a " +
                        component_type_label(typeid(T)));
    if (!c)
      LoadContext::fail("object '" + id + "' has no " + component_type_label(typeid(T)) +
                        " component");
    v.reset(c);
  }
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static std::string type_name() { return FieldCodec<V>::type_name() + "[]"; }
  template <class Json = nlohmann::json>
  static void load(std::vector<V>& v, const std::type_identity_t<Json>& j, LoadContext& ctx) {
    if (!j.is_array()) LoadContext::fail("expected an array, found " + json_kind(j));
    std::vector<V> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        FieldCodec<V>::load(out[i], j[i], ctx);
      } catch (const DataError& e) {
        LoadContext::fail("[" + std::to_string(i) + "]: " + e.what());
      }
    }
    v = std::move(out);
  }
};

// Enums, written by name ("filled", "radial360"). An enum takes part by
// specialising EnumNames with its names in the order of its values:
//   template <> struct EnumNames<ImageType> {
//     static constexpr std::array<std::string_view, 2> names{"simple", "filled"};
//   };
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  EnumNames<E>::names;
};

template <NamedEnum E>
struct FieldCodec<E> {
  static std::string type_name() { return "one of " + choices(); }
  template <class Json = nlohmann::json>
  static void load(E& v, const std::type_identity_t<Json>& j, LoadContext&) {
    if (!j.is_string())
      LoadContext::fail("expected one of " + choices() + ", found " + json_kind(j));
    if (!from_text(v, j.template get<std::string>()))
      LoadContext::fail("expected one of " + choices() + ", found '" +
                        j.template get<std::string>() + "'");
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
  static std::string choices() {
    std::string out;
    for (std::string_view name : EnumNames<E>::names)
      out += (out.empty() ? "" : ", ") + std::string(name);
    return out;
  }
};

}  // namespace engine
