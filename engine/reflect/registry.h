#pragma once
// Registering a component type: REGISTER_COMPONENT and the JSON readers of its fields.
#include <nlohmann/json.hpp>

#include "engine/reflect/type_registry.h"

namespace engine {

template <class T>
bool register_component(std::string name, void (*describe)(TypeBuilder<T>&)) {
  TypeInfo& info = TypeRegistry::get().add(std::move(name), typeid(T));
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    info.create = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
  TypeBuilder<T> builder(info);
  describe(builder);
  return true;
}

}  // namespace engine

#define BUSWAY_CONCAT_INNER(a, b) a##b
#define BUSWAY_CONCAT(a, b) BUSWAY_CONCAT_INNER(a, b)

// Registers a component type under a name and describes it in the body that follows:
//   REGISTER_COMPONENT(Game_Manager, "Game_Manager") { t.field("coins", &Game_Manager::coins); }
#define REGISTER_COMPONENT(Type, Name)                                                      \
  static void BUSWAY_CONCAT(busway_describe_, __LINE__)(::engine::TypeBuilder<Type> & t);   \
  [[maybe_unused]] static const bool BUSWAY_CONCAT(busway_registered_, __LINE__) =          \
      ::engine::register_component<Type>(Name, &BUSWAY_CONCAT(busway_describe_, __LINE__)); \
  static void BUSWAY_CONCAT(busway_describe_,                                               \
                            __LINE__)([[maybe_unused]] ::engine::TypeBuilder<Type> & t)
