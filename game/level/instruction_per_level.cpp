/*
 * Fills the label once per enable, so Game_Manager::level_index must be set before the panel is
 * shown. The Text component is looked up on this same object.
 */
#include "game/level/instruction_per_level.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "engine/ui/text.h"
#include "game/level/Game_Manager.h"

std::shared_ptr<instruction_per_level> instruction_per_level::instance;

void instruction_per_level::on_enable() {
  instance = std::static_pointer_cast<instruction_per_level>(shared_from_this());
  const int index = Game_Manager::level_index;
  const std::string number = std::to_string(index + 1);
  engine::log_line("instructio " + number);
  // Index 0 is shown as "Level 1". An index without an instruction is still logged, but the label
  // keeps its text.
  if (index < 0 || index >= static_cast<int>(instructions.size())) return;
  if (auto* label = game_object()->get_component<engine::Text>())
    label->set_text("Level " + number + "\n\n" + instructions[static_cast<size_t>(index)]);
}

REGISTER_COMPONENT(instruction_per_level, "instruction_per_level") {
  t.field("instructions", &instruction_per_level::instructions);
  t.instance_field("instance", &instruction_per_level::instance);
}
