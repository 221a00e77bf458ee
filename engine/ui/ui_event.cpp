/*
 * Reads bindings from scene data, checks them and calls them by name. Loading builds one binding
 * per array entry and ends with binding_problem, so a wrong name, argument or target stops the
 * load with an error. Invoking looks the target and component up again, since they may have gone
 * in the meantime, and returns failures as text instead of throwing them.
 */
#include "engine/ui/ui_event.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {
namespace {

// The cases are positions in the MethodArg variant, so they must change along with its order of
// alternatives.
ArgKind kind_of(const MethodArg& arg) {
  switch (arg.index()) {
    case 1:
      return ArgKind::integer;
    case 2:
      return ArgKind::real;
    case 3:
      return ArgKind::boolean;
    case 4:
      return ArgKind::text;
    default:
      return ArgKind::none;
  }
}

// Counts from 1: index 0 reads "binding 1: ".
std::string label(size_t index) {
  return "binding " + std::to_string(index + 1) + ": ";
}

const MethodInfo* method_of(const UiBinding& binding) {
  const TypeInfo* type = TypeRegistry::get().find(binding.component);
  return type ? type->method(binding.method) : nullptr;
}

// Returns the reason for a failure; invoke takes empty text as success.
std::string call(const UiBinding& binding, const MethodArg& value) {
  GameObject* target = binding.target.get();
  if (!target) return "the target object is gone";
  Component* component = target->get_component(binding.component);
  if (!component) return "'" + target->name + "' has no " + binding.component;
  const MethodInfo* method = method_of(binding);
  // The event's value is passed when the binding has no argument of its own and the kinds match
  // exactly. A slider's float reaches a method taking a real number; for one taking text, the
  // empty argument goes on to call_method.
  const bool pass_value = std::holds_alternative<std::monostate>(binding.arg) && method &&
                          method->arg != ArgKind::none && method->arg == kind_of(value);
  return call_method(*component, binding.method, pass_value ? value : binding.arg);
}

std::string read_text(const nlohmann::json& entry, const char* key) {
  if (!entry.contains(key)) LoadContext::fail(std::string("missing \"") + key + "\"");
  const nlohmann::json& v = entry[key];
  if (!v.is_string())
    LoadContext::fail(std::string("\"") + key + "\": expected text, found " + json_kind(v));
  return v.get<std::string>();
}

MethodArg read_arg(const nlohmann::json& j) {
  // An explicit null means the same as leaving "arg" out.
  if (j.is_null()) return {};
  if (j.is_boolean()) return j.get<bool>();
  // Integers must be tested first because is_number accepts them too: 2 stays an integer, 2.0
  // becomes a real.
  if (j.is_number_integer()) return json_int(j);
  if (j.is_number()) return json_float(j);
  if (j.is_string()) return j.get<std::string>();
  LoadContext::fail("\"arg\": expected a number, true/false or text, found " + json_kind(j));
}

UiBinding read_binding(const nlohmann::json& entry, LoadContext& ctx) {
  if (!entry.is_object()) LoadContext::fail("expected an object, found " + json_kind(entry));
  // Rejecting other keys makes a misspelt "args" an error instead of a silently missing argument.
  for (const auto& [key, value] : entry.items())
    if (key != "target" && key != "component" && key != "method" && key != "arg")
      LoadContext::fail("unknown key \"" + key + "\"");
  UiBinding binding;
  binding.target.reset(&ctx.object(read_text(entry, "target")));
  binding.component = read_text(entry, "component");
  binding.method = read_text(entry, "method");
  if (entry.contains("arg")) binding.arg = read_arg(entry["arg"]);
  // Comes last because the check needs target, component, method and argument filled in.
  if (std::string problem = binding_problem(binding); !problem.empty()) LoadContext::fail(problem);
  return binding;
}

}  // namespace

std::string binding_problem(const UiBinding& binding) {
  const TypeInfo* type = TypeRegistry::get().find(binding.component);
  if (!type) return "no component type " + binding.component;
  const MethodInfo* method = type->method(binding.method);
  if (!method) return type->name + " has no method " + binding.method;
  // Only asks whether the argument can be converted; the converted value is dropped and the
  // binding keeps what was written.
  if (!convert_arg(binding.arg, method->arg))
    return type->name + "." + method->name + " takes " + std::string(arg_kind_name(method->arg));
  const GameObject* target = binding.target.get();
  if (!target) return "no target object";
  if (!target->get_component(binding.component))
    return "object '" + target->name + "' has no " + binding.component;
  return {};
}

std::vector<std::string> UiEvent::invoke(const MethodArg& value) const {
  // A call may replace the scene and with it this event, so the list is copied first.
  const std::vector<UiBinding> calls = bindings;
  std::vector<std::string> failures;
  for (size_t i = 0; i < calls.size(); ++i) {
    std::string error = call(calls[i], value);
    if (error.empty()) continue;
    failures.push_back(label(i) + error);
    warn("ui event: " + failures.back());
  }
  return failures;
}

void FieldCodec<UiEvent>::load(UiEvent& v, const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_array()) LoadContext::fail("expected an array of bindings, found " + json_kind(j));
  // Filled aside and moved in at the end, so a failing entry leaves v as it was.
  UiEvent loaded;
  for (size_t i = 0; i < j.size(); ++i) {
    try {
      loaded.bindings.push_back(read_binding(j[i], ctx));
    } catch (const DataError& e) {
      // Puts the entry's position before the message, so an error in the third entry starts with
      // "binding 3: ".
      LoadContext::fail(label(i) + e.what());
    }
  }
  v = std::move(loaded);
}

}  // namespace engine
