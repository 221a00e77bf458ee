/*
 * Feeds hand-built SDL events to SdlInput and reads the outcome through the engine's static Input
 * queries. Each test follows the same path: handle() takes the events, one engine frame runs, and
 * then actions, keys or the mouse position are read. The number passed with each event is the
 * window height, which matters for turning mouse positions over. Key bindings are shared state
 * outside the fixture, so the test that changes them also puts them back.
 */
#include "engine/platform/sdl_input.h"

#include <gtest/gtest.h>

#include "engine/frame/engine.h"
#include "engine/input/bindings.h"
#include "engine/input/input.h"

namespace {

using engine::Action;
using engine::Input;

SDL_Event key_event(SDL_Keycode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.type = e.type;
  e.key.keysym.sym = code;
  return e;
}

SDL_Event axis_event(Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

// The input object is a new member for each test and the engine is reset first, so keys held at
// the end of one test do not reach the next.
class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::reset(); }
  void frame() { engine::Engine::get().frame(1.0 / 60.0); }
  engine::SdlInput input;
};

TEST_F(SdlInputTest, ArrowsAndWasdDriveSpaceBrakes) {
  input.handle(key_event(SDLK_w, true), 720);
  input.handle(key_event(SDLK_LEFT, true), 720);
  frame();
  EXPECT_FLOAT_EQ(Input::get_action(Action::throttle), 1.0f);
  EXPECT_FLOAT_EQ(Input::get_action(Action::steer), -1.0f);

  // Left was never released, so steering is the sum of -1 and +1.
  input.handle(key_event(SDLK_d, true), 720);
  frame();
  EXPECT_FLOAT_EQ(Input::get_action(Action::steer), 0.0f) << "left and right cancel";

  input.handle(key_event(SDLK_w, false), 720);
  input.handle(key_event(SDLK_SPACE, true), 720);
  frame();
  EXPECT_FLOAT_EQ(Input::get_action(Action::throttle), 0.0f);
  EXPECT_FLOAT_EQ(Input::get_action(Action::brake), 1.0f);
}

TEST_F(SdlInputTest, ReboundKeysAndButtonsDriveTheirNewActions) {
  // A copy of the whole set, taken before the two rebinds so that the last statement can restore
  // it.
  engine::Bindings saved = engine::bindings();
  ASSERT_EQ(engine::bindings().bind_key(engine::Control::horn, engine::Key::q), std::nullopt);
  ASSERT_EQ(engine::bindings().bind_pad(engine::Control::horn, engine::PadButton::b), std::nullopt);
  input.handle(key_event(SDLK_h, true), 720);
  frame();
  EXPECT_FLOAT_EQ(Input::get_action(Action::horn), 0.0f) << "H no longer sounds the horn";
  input.handle(key_event(SDLK_q, true), 720);
  frame();
  EXPECT_FLOAT_EQ(Input::get_action(Action::horn), 1.0f);
  // Q is let go first, so the horn value read below can come only from the pad button.
  input.handle(key_event(SDLK_q, false), 720);
  SDL_Event pad{};
  pad.type = pad.cbutton.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_B;
  pad.cbutton.state = SDL_PRESSED;
  input.handle(pad, 720);
  frame();
  EXPECT_FLOAT_EQ(Input::get_action(Action::horn), 1.0f);
  engine::bindings() = saved;
}

TEST_F(SdlInputTest, EscapePressesPauseForOneFrameEdge) {
  input.handle(key_event(SDLK_ESCAPE, true), 720);
  frame();
  EXPECT_TRUE(Input::get_action_down(Action::pause));
  // No key-up event was sent: the press edge ends after one frame while the key itself still reads
  // as held.
  frame();
  EXPECT_FALSE(Input::get_action_down(Action::pause));
  EXPECT_TRUE(Input::get_key(engine::Key::escape));
}

struct StickCase {
  Sint16 raw;
  float steer;
};

class StickDeadZone : public SdlInputTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickDeadZone, SmallStickTravelReadsZeroAndFullTravelReadsOne) {
  input.handle(axis_event(SDL_CONTROLLER_AXIS_LEFTX, GetParam().raw), 720);
  frame();
  EXPECT_NEAR(Input::get_action(Action::steer), GetParam().steer, 1e-3);
}

// The values fit a dead zone of 0.15 with the remaining travel stretched to 0..1. A raw 4000 is
// about 0.12 of full travel and reads 0, while 0.575 gives (0.575 - 0.15) / (1 - 0.15) = 0.5.
INSTANTIATE_TEST_SUITE_P(Values, StickDeadZone,
                         ::testing::Values(StickCase{0, 0.0f}, StickCase{4000, 0.0f},
                                           StickCase{-4000, 0.0f}, StickCase{32767, 1.0f},
                                           StickCase{-32767, -1.0f},
                                           StickCase{static_cast<Sint16>(32767 * 0.575f), 0.5f}));

// SDL counts y down from the top, so 20 in a window 720 high becomes 720 - 20 = 700.
TEST_F(SdlInputTest, MouseYIsFlippedToTheEnginesUpwardPixels) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 100;
  e.motion.y = 20;
  input.handle(e, 720);
  frame();
  EXPECT_FLOAT_EQ(Input::mouse_position().x, 100.0f);
  EXPECT_FLOAT_EQ(Input::mouse_position().y, 700.0f);
}

}  // namespace
