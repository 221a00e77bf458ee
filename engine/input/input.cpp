/*
 * Turns raw device events into held states and edges that last one frame. The feed functions queue
 * events; begin_frame ends the old edges, applies the queue in order through the apply overloads,
 * and last derives the action edges. The static getters read the system of the running engine
 * through current() and fall back to a neutral value when there is none, while writers go through
 * writable(), which creates it. Action values skip the queue: set_action stores them at once per
 * source, and action_value picks among the sources on each read.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/log.h"

namespace engine {

[[maybe_unused]] const bool input_registered = register_system<Input>();
namespace {

// An index outside the list gives null, which callers read as not pressed or ignore. Taking the
// pointer type from the list keeps const lists const and gives both returns the same type.
template <class List>
auto* at(List& list, int index) {
  using Pointer = decltype(&list[0]);
  if (index < 0 || index >= static_cast<int>(list.size())) return Pointer(nullptr);
  return &list[static_cast<size_t>(index)];
}

}  // namespace

void Input::Switch::set(bool pressed) {
  // A repeated press, such as key auto-repeat, makes no edge. Edges add up until cleared: a press
  // and release in one batch leave down and up both true with held false, so a quick tap is still
  // seen.
  if (pressed == held) return;
  held = pressed;
  (pressed ? down : up) = true;
}

const Input* Input::current() {
  return Engine::get().find_system<Input>();
}
Input& Input::writable() {
  return Engine::get().system<Input>();
}

const Input::Switch* Input::key_switch(Key key) {
  const Input* in = current();
  return in ? at(in->keys_, static_cast<int>(key)) : nullptr;
}
const Input::Switch* Input::mouse_switch(int button) {
  const Input* in = current();
  return in ? at(in->mouse_, button) : nullptr;
}
const Input::Switch* Input::pad_switch(PadButton button) {
  const Input* in = current();
  return in ? at(in->pad_, static_cast<int>(button)) : nullptr;
}
const Input::Switch* Input::action_switch(Action action) {
  const Input* in = current();
  return in ? at(in->action_switches_, static_cast<int>(action)) : nullptr;
}

bool Input::get_key(Key key) {
  const Switch* s = key_switch(key);
  return s && s->held;
}
bool Input::get_key_down(Key key) {
  const Switch* s = key_switch(key);
  return s && s->down;
}
bool Input::get_key_up(Key key) {
  const Switch* s = key_switch(key);
  return s && s->up;
}

bool Input::get_pad_button(PadButton button) {
  const Switch* s = pad_switch(button);
  return s && s->held;
}
bool Input::get_pad_button_down(PadButton button) {
  const Switch* s = pad_switch(button);
  return s && s->down;
}

std::optional<Key> Input::key_pressed() {
  for (int k = 0; k < kKeyCount; ++k)
    if (get_key_down(static_cast<Key>(k))) return static_cast<Key>(k);
  return std::nullopt;
}

std::optional<PadButton> Input::pad_button_pressed() {
  for (int b = 0; b < kPadButtonCount; ++b)
    if (get_pad_button_down(static_cast<PadButton>(b))) return static_cast<PadButton>(b);
  return std::nullopt;
}

bool Input::get_mouse_button(int button) {
  const Switch* s = mouse_switch(button);
  return s && s->held;
}
bool Input::get_mouse_button_down(int button) {
  const Switch* s = mouse_switch(button);
  return s && s->down;
}
bool Input::get_mouse_button_up(int button) {
  const Switch* s = mouse_switch(button);
  return s && s->up;
}

glm::vec2 Input::mouse_position() {
  const Input* in = current();
  return in ? in->mouse_position_ : glm::vec2(0.0f);
}
glm::vec2 Input::mouse_delta() {
  const Input* in = current();
  return in ? in->mouse_delta_ : glm::vec2(0.0f);
}

float Input::get_axis(std::string_view name) {
  auto key_axis = [](Key minus, Key minus_alt, Key plus, Key plus_alt) {
    const bool lo = get_key(minus) || get_key(minus_alt);
    const bool hi = get_key(plus) || get_key(plus_alt);
    return static_cast<float>(hi) - static_cast<float>(lo);
  };
  if (name == "Mouse X") return mouse_delta().x * kMouseAxisScale;
  if (name == "Mouse Y") return mouse_delta().y * kMouseAxisScale;
  if (name == "Horizontal") return key_axis(Key::left, Key::a, Key::right, Key::d);
  if (name == "Vertical") return key_axis(Key::down, Key::s, Key::up, Key::w);
  static std::set<std::string, std::less<>> reported;
  // insert tells whether the name is new, so a bad name read each frame warns once in the life of
  // the process.
  if (reported.insert(std::string(name)).second) warn("input: no axis named " + std::string(name));
  return 0.0f;
}

int Input::touch_count() {
  const Input* in = current();
  return in ? static_cast<int>(in->touches_.size()) : 0;
}

Touch Input::get_touch(int index) {
  const Input* in = current();
  if (!in || index < 0 || index >= static_cast<int>(in->touches_.size())) return {};
  return in->touches_[static_cast<size_t>(index)];
}

const std::vector<PointerInput>& Input::pointer_events() {
  static const std::vector<PointerInput> none;
  const Input* in = current();
  return in ? in->pointer_events_ : none;
}

float Input::action_value(Action action) const {
  float best = 0.0f;
  for (const auto& source : actions_) {
    const float v = source[static_cast<size_t>(action)];
    // Compares magnitudes but keeps the sign: keyboard 0.4 and gamepad -0.9 give -0.9. On a tie
    // the earlier source in the enum stays.
    if (std::abs(v) > std::abs(best)) best = v;
  }
  return best;
}

float Input::get_action(Action action) {
  const Input* in = current();
  const bool known = static_cast<size_t>(action) < kActionCount;
  return in && known ? in->action_value(action) : 0.0f;
}
bool Input::get_action_down(Action action) {
  const Switch* s = action_switch(action);
  return s && s->down;
}
bool Input::get_action_up(Action action) {
  const Switch* s = action_switch(action);
  return s && s->up;
}

void Input::set_action(Action action, float value, InputSource source) {
  const auto a = static_cast<size_t>(action);
  const auto s = static_cast<size_t>(source);
  if (a >= kActionCount || s >= kInputSourceCount) return;
  // std::clamp lets NaN through, so it is made 0 first.
  writable().actions_[s][a] = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
  // A gamepad value below the pressed mark leaves the last device alone, so a slightly moved stick
  // does not take over.
  if (source == InputSource::gamepad && std::abs(value) >= kActionPressed)
    writable().last_device_ = InputDevice::gamepad;
}

InputDevice Input::last_device() {
  const Input* input = current();
  return input ? input->last_device_ : InputDevice::none;
}

CursorLock Input::cursor_lock() {
  const Input* in = current();
  return in ? in->cursor_lock_ : CursorLock::none;
}
void Input::set_cursor_lock(CursorLock lock) {
  writable().cursor_lock_ = lock;
}

void Input::feed_key(Key key, bool down) {
  // The switch changes when the next frame begins, but the last device changes at once; a release
  // does not count as use.
  writable().pending_.push_back(KeyEvent{key, down});
  if (down) writable().last_device_ = InputDevice::keyboard;
}
void Input::feed_pad_button(PadButton button, bool down) {
  writable().pending_.push_back(PadEvent{button, down});
  if (down) writable().last_device_ = InputDevice::gamepad;
}
void Input::feed_mouse_button(int button, bool down) {
  writable().pending_.push_back(ButtonEvent{button, down});
  if (down) writable().last_device_ = InputDevice::pointer;
}
void Input::feed_mouse_motion(glm::vec2 position) {
  writable().pending_.push_back(MotionEvent{position});
}
void Input::feed_touch(int finger_id, TouchPhase phase, glm::vec2 position) {
  writable().pending_.push_back(TouchEvent{finger_id, phase, position});
  writable().last_device_ = InputDevice::touch;
}

// The old edges, motion and ended touches must go before the queue is applied, or this frame's own
// would be wiped. Swapping the queue out leaves pending_ empty for the next frame.
void Input::begin_frame() {
  for (Switch& s : keys_) s.clear_edges();
  for (Switch& s : mouse_) s.clear_edges();
  for (Switch& s : pad_) s.clear_edges();
  mouse_delta_ = glm::vec2(0.0f);
  pointer_events_.clear();
  age_touches();
  std::vector<Event> events;
  events.swap(pending_);
  for (const Event& e : events) std::visit([this](const auto& ev) { apply(ev); }, e);
  update_action_edges();
}

void Input::apply(const KeyEvent& e) {
  if (Switch* s = at(keys_, static_cast<int>(e.key))) s->set(e.down);
}

void Input::apply(const PadEvent& e) {
  if (Switch* s = at(pad_, static_cast<int>(e.button))) s->set(e.down);
}

void Input::apply(const ButtonEvent& e) {
  Switch* s = at(mouse_, e.button);
  // A repeat of the current state is dropped here as well, so the pointer list gets no second down
  // or up. Events carry the position of the latest motion applied, which is why queue order
  // matters.
  if (!s || s->held == e.down) return;
  s->set(e.down);
  if (e.button == 0)
    pointer_events_.push_back(
        {e.down ? PointerInput::Kind::down : PointerInput::Kind::up, mouse_position_});
}

void Input::apply(const MotionEvent& e) {
  // The first motion has nothing to be measured from and gives no delta. Later ones add up: from x
  // 10, moves to 14 and 20 give 4 + 6 = 10.
  if (has_mouse_position_) mouse_delta_ += e.position - mouse_position_;
  has_mouse_position_ = true;
  mouse_position_ = e.position;
  pointer_events_.push_back({PointerInput::Kind::move, e.position});
}

void Input::apply(const TouchEvent& e) {
  auto it = std::find_if(touches_.begin(), touches_.end(),
                         [&](const Touch& t) { return t.finger_id == e.finger_id; });
  if (e.phase == TouchPhase::began) {
    const Touch fresh{e.finger_id, e.position, glm::vec2(0.0f), TouchPhase::began};
    if (it == touches_.end())
      touches_.push_back(fresh);
    else
      *it = fresh;
    return;
  }
  if (it == touches_.end()) return;  // a finger we never saw go down
  it->delta += e.position - it->position;
  it->position = e.position;
  // A touch that begins and moves in one frame stays began, so its start is not missed, with the
  // movement in delta; one that also ends reads ended and stays until the next age_touches.
  if (e.phase == TouchPhase::ended)
    it->phase = TouchPhase::ended;
  else if (it->phase != TouchPhase::began)
    it->phase = TouchPhase::moved;
}

// Fingers lifted last frame are gone; the rest stand still until moved again.
void Input::age_touches() {
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::ended; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::stationary;
    t.delta = glm::vec2(0.0f);
  }
}

void Input::update_action_edges() {
  for (size_t a = 0; a < action_switches_.size(); ++a) {
    action_switches_[a].clear_edges();
    // Pressed goes by magnitude, so steering at -0.8 counts. A value raised and dropped between
    // two frames leaves no edge, since only the value at this moment is compared.
    action_switches_[a].set(std::abs(action_value(static_cast<Action>(a))) >= kActionPressed);
  }
}

}  // namespace engine
