/*
 * Checks the label on the instruction panel, which is filled in when the panel is shown, from the
 * level index held by the level controller. The level is therefore selected and the controller
 * added before the panel opens.
 */
#include "game/level/instruction_per_level.h"

#include "engine/ui/text.h"
#include "tests/game/level/level_fixture.h"
#include "tests/game/log_watch.h"

namespace {

class InstructionTest : public LevelTest {
 protected:
  engine::Text& add_instructions(int level) {
    select(0, level);
    add_controller();
    // Inactive until the texts are set, since the label is written on activation.
    engine::GameObject& panel = inactive("InstructionPanel");
    auto& label = panel.add_component<engine::Text>();
    // A marker text that shows whether the label was written at all.
    label.text = "unchanged";
    panel.add_component<instruction_per_level>().instructions = {
        "Reach the stop.", "Mind the fuel.", "Beat the clock."};
    panel.set_active(true);
    return label;
  }
};

TEST_F(InstructionTest, ShowsTheLevelNumberAndItsInstruction) {
  LogWatch log;
  engine::Text& label = add_instructions(2);
  // Index 2 is shown as level 3 and picks the third text.
  EXPECT_EQ(label.text, "Level 3\n\nBeat the clock.");
  EXPECT_TRUE(log.has("instructio 3"));
  ASSERT_TRUE(instruction_per_level::instance);
  EXPECT_EQ(instruction_per_level::instance.get(),
            label.game_object()->get_component<instruction_per_level>());
}

TEST_F(InstructionTest, ALevelWithoutAnInstructionLeavesTheLabel) {
  LogWatch log;
  // Index 3 is one past the three texts: the label is left alone, but the level number is still
  // logged.
  engine::Text& label = add_instructions(3);
  EXPECT_EQ(label.text, "unchanged");
  EXPECT_TRUE(log.has("instructio 4"));
}

}  // namespace
