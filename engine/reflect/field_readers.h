/*
 * Fills vectors, component references, lists and named enums from JSON. The loads check the JSON's
 * shape before reading it and report a mismatch by throwing DataError. The list reader hands its
 * elements to the codec of the element type, so lists can nest, and a failure gains the index of
 * its element at each level on the way out.
 */
#pragma once
// The templated field readers' JSON side: vectors, component references,
// lists and named enums. Included where scene data is read.
#include <nlohmann/json.hpp>

#include "engine/reflect/field_codec.h"

namespace engine {

template <int N>
void FieldCodec<glm::vec<N, float, glm::defaultp>>::load(V& v, const nlohmann::json& j,
                                                         LoadContext&) {
  if (!j.is_array() || j.size() != N)
    LoadContext::fail("expected an array of " + std::to_string(N) + " numbers, found " +
                      json_kind(j));
  for (int i = 0; i < N; ++i) {
    if (!j[i].is_number())
      LoadContext::fail("expected a number in the array, found " + json_kind(j[i]));
    v[i] = j[i].get<float>();
  }
}

template <class T>
requires std::is_base_of_v<Component, T>
void FieldCodec<Ref<T>>::load(Ref<T>& v, const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_null()) return v.reset();
  std::string id;
  if (j.is_string()) {
    id = j.get<std::string>();
  } else if (j.is_object() && j.contains("object") && j["object"].is_string()) {
    id = j["object"].get<std::string>();
  } else {
    LoadContext::fail("expected an object id, found " + json_kind(j));
  }
  GameObject& object = ctx.object(id);
  // Only the object form can name a type. A plain id, or an object without "component", leaves
  // this null, and the object's T component is taken instead.
  Component* named = j.is_object() ? named_component(object, id, j) : nullptr;
  T* c = named ? dynamic_cast<T*>(named) : object.get_component<T>();
  // A named component exists but may not be a T, which gets its own message; the next test covers
  // an object with no T.
  if (named && !c)
    LoadContext::fail(std::string(named->type_name()) + " on object '" + id + "' is not a " +
                      component_type_label(typeid(T)));
  if (!c)
    LoadContext::fail("object '" + id + "' has no " + component_type_label(typeid(T)) +
                      " component");
  v.reset(c);
}

template <class V>
void FieldCodec<std::vector<V>>::load(std::vector<V>& v, const nlohmann::json& j,
                                      LoadContext& ctx) {
  if (!j.is_array()) LoadContext::fail("expected an array, found " + json_kind(j));
  // Filled aside and moved in at the end, so a bad element leaves v as it was.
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

template <NamedEnum E>
void FieldCodec<E>::load(E& v, const nlohmann::json& j, LoadContext&) {
  if (!j.is_string()) LoadContext::fail("expected one of " + choices() + ", found " + json_kind(j));
  // Names match exactly, case included, and a name's position in EnumNames becomes the enum value.
  if (!from_text(v, j.get<std::string>()))
    LoadContext::fail("expected one of " + choices() + ", found '" + j.get<std::string>() + "'");
}

}  // namespace engine
