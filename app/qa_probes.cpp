#include "app/qa_probes.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

namespace busway::probes {
namespace {

// The first component of the object whose class has a field of this name, as text.
std::optional<std::string> field_text(engine::GameObject& object, std::string_view field) {
  for (const auto& c : object.components()) {
    const engine::TypeInfo* type = engine::TypeRegistry::get().find(std::type_index(typeid(*c)));
    if (const engine::FieldInfo* f = type ? type->field(field) : nullptr) return f->to_text(*c);
  }
  return std::nullopt;
}

std::string require_field(engine::GameObject& object, std::string_view field, const char* what) {
  auto text = field_text(object, field);
  if (!text) throw std::runtime_error("'" + object.name + "' has no " + what);
  return *text;
}

}  // namespace

std::string press(engine::GameObject& object) {
  (void)object;
  return "pressing buttons needs the UI";
}

void move(engine::GameObject& object, glm::dvec3 position, double yaw_degrees, bool set_yaw) {
  object.transform().set_position(glm::vec3(position));
  if (set_yaw)
    object.transform().set_rotation(
        glm::angleAxis(glm::radians(static_cast<float>(yaw_degrees)), glm::vec3(0, 1, 0)));
}

std::string text_of(engine::GameObject& object) {
  return require_field(object, "text", "text label");
}

double fill_of(engine::GameObject& object) {
  return std::stod(require_field(object, "fill_amount", "fill image"));
}

bool kinematic_of(engine::GameObject& object) {
  return require_field(object, "is_kinematic", "rigid body") == "true";
}

void drive(double, double, double) {}

}  // namespace busway::probes
