#pragma once
// What a UI element calls when it is used: a list of bindings, each a method
// registered under a component type, called on that component of a target
// object. In scene data:
//   "on_click": [{"target": "pause_btn_obj", "component": "Game_Manager", "method": "level_pause"},
//                {"target": "x", "component": "mode_selection", "method": "mode_index", "arg": 2}]
// Loading checks every binding against the type registry and the target object.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/reflect/field_codec.h"
#include "engine/reflect/type_registry.h"

namespace engine {

struct UiBinding {
  Ref<GameObject> target;
  std::string component;  // registered type name
  std::string method;
  // None: the event's own value when the method takes that kind (a slider's
  // float), otherwise the method's default argument.
  MethodArg arg;
};

class UiEvent {
 public:
  std::vector<UiBinding> bindings;

  bool empty() const { return bindings.empty(); }
  // Calls the bindings in order; a binding that fails is reported and the
  // rest still run. Returns the failures, empty when every call was made.
  std::vector<std::string> invoke(const MethodArg& value = {}) const;
};

// Why a binding cannot be called (unknown type or method, an argument that
// does not fit, a target without the component); empty when it can.
std::string binding_problem(const UiBinding& binding);

template <>
struct FieldCodec<UiEvent> {
  static std::string type_name() { return "ui event"; }
  static void load(UiEvent& v, const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace engine
