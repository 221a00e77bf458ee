// The keyboard and gamepad focus of the UI system (see ui_system.h).
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

constexpr float kSliderStep = 0.1f;  // of the slider's range per key press
// An element 60 pixels ahead and 30 aside scores 120 and loses to one 100 straight ahead.
constexpr float kSideWeight = 2.0f;  // sideways distance counts double when moving the focus
// In screen pixels: top edges no further apart than this count as one row.
constexpr float kRowTolerance = 8.0f;

bool inside(const GameObject& object, const GameObject& root) {
  return &object == &root || object.transform().is_child_of(root.transform());
}

ScrollRect* scroll_view_of(const GameObject& object) {
  // Starts at the parent, so a scroll view isn't its own, and the nearest of nested views is
  // found.
  for (const Transform* t = object.transform().parent(); t; t = t->parent())
    if (auto* scroll = t->game_object().get_component<ScrollRect>()) return scroll;
  return nullptr;
}

const Graphic* topmost_at(const std::vector<UiDrawItem>& items, glm::vec2 point) {
  // Walked from the back because later items are drawn over earlier ones. Graphics that aren't
  // raycast targets let the point through.
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->graphic->raycast_target && it->rect.contains(point)) return it->graphic;
  return nullptr;
}

bool hits(const std::vector<UiDrawItem>& items, glm::vec2 point, const GameObject& root) {
  const Graphic* hit = topmost_at(items, point);
  // A hit on a descendant counts, such as a label lying over its button.
  return hit && inside(*hit->game_object(), root);
}

// Which key or pad button asked for which command this frame.
std::vector<NavCommand> commands_of_this_frame() {
  struct Binding {
    Key key;
    PadButton pad;
    NavCommand command;
  };
  static constexpr Binding kBindings[] = {
      {Key::up, PadButton::dpad_up, NavCommand::up},
      {Key::down, PadButton::dpad_down, NavCommand::down},
      {Key::left, PadButton::dpad_left, NavCommand::left},
      {Key::right, PadButton::dpad_right, NavCommand::right},
      {Key::enter, PadButton::a, NavCommand::submit},
      {Key::escape, PadButton::b, NavCommand::cancel},
  };
  std::vector<NavCommand> out;
  // A key and its pad button pressed in the same frame give one command, and several commands come
  // out in table order.
  for (const Binding& b : kBindings)
    if (Input::get_key_down(b.key) || Input::get_pad_button_down(b.pad)) out.push_back(b.command);
  // Kept out of the table because Shift turns its direction round and it has no pad button.
  if (Input::get_key_down(Key::tab)) {
    const bool back = Input::get_key(Key::left_shift) || Input::get_key(Key::right_shift);
    out.push_back(back ? NavCommand::previous : NavCommand::next);
  }
  return out;
}

}  // namespace

Selectable* UiSystem::focused() const {
  Selectable* s = focused_.get();
  // An unusable element reads as no focus, but the reference stays, so the focus returns if the
  // element becomes usable again before another is set.
  return s && s->usable() && s->game_object()->active_in_hierarchy() ? s : nullptr;
}

void UiSystem::set_focus(Selectable* selectable) {
  // Null clears the focus. Otherwise the nearest scroll view moves to show the element, which lets
  // the focus travel to entries scrolled out of sight.
  focused_.reset(selectable);
  if (!selectable) return;
  if (ScrollRect* scroll = scroll_view_of(*selectable->game_object()))
    scroll->reveal(*selectable->game_object());
}

// A pointer at its centre would reach it; one scrolled out of its view counts
// when the view itself can be reached.
bool UiSystem::reachable(const Selectable& s, const std::vector<UiDrawItem>& items) const {
  const GameObject& object = *s.game_object();
  const glm::vec2 centre = screen_rect_of(object, screen_size_).center();
  if (hits(items, centre, object)) return true;
  const ScrollRect* scroll = scroll_view_of(object);
  if (!scroll) return false;
  const GameObject& view = scroll->viewport ? *scroll->viewport.get() : *scroll->game_object();
  const Rect shown = screen_rect_of(view, screen_size_);
  // A centre inside the shown area that was still missed is covered by something else, so that
  // element doesn't count. One outside counts if the middle of the view hits the scroll view or
  // something in it.
  return !shown.contains(centre) && hits(items, shown.center(), *scroll->game_object());
}

std::vector<Selectable*> UiSystem::focus_candidates() const {
  const std::vector<UiDrawItem> items = draw_list();
  std::vector<Selectable*> out;
  for (const UiDrawItem& item : items) {
    // Candidates are found through drawn graphics, so a selectable whose own object draws nothing
    // is not among them.
    auto* s = item.graphic->game_object()->get_component<Selectable>();
    if (!s || !s->navigable || !s->usable()) continue;
    // An object may appear in the draw list more than once but must be one stop for Tab.
    if (std::find(out.begin(), out.end(), s) != out.end()) continue;
    if (reachable(*s, items)) out.push_back(s);
  }
  const glm::vec2 screen = screen_size_;
  // Reading order, which next and previous follow: higher rows first, then left to right. Tops at
  // 500 and 495 share a row and go by their left edges; 500 comes before 480.
  std::stable_sort(out.begin(), out.end(), [&](const Selectable* a, const Selectable* b) {
    const Rect ra = screen_rect_of(*a->game_object(), screen);
    const Rect rb = screen_rect_of(*b->game_object(), screen);
    if (std::abs(ra.max().y - rb.max().y) > kRowTolerance) return ra.max().y > rb.max().y;
    return ra.min.x < rb.min.x;
  });
  return out;
}

void UiSystem::move_focus(glm::vec2 direction, const std::vector<Selectable*>& candidates) {
  // Needs a focused element; navigate makes sure of one before calling.
  const glm::vec2 from = screen_rect_of(*focused()->game_object(), screen_size_).center();
  Selectable* best = nullptr;
  float best_score = 0.0f;
  for (Selectable* s : candidates) {
    if (s == focused()) continue;
    const glm::vec2 way = screen_rect_of(*s->game_object(), screen_size_).center() - from;
    const float along = glm::dot(way, direction);
    // Drops elements behind or level with the focus, which also keeps the score positive.
    if (along <= 1.0f) continue;
    // For a unit direction this cross product is the distance to the side.
    const float side = std::abs(way.x * direction.y - way.y * direction.x);
    const float score = along + kSideWeight * side;
    if (!best || score < best_score) {
      best = s;
      best_score = score;
    }
  }
  if (best) set_focus(best);
}

void UiSystem::navigate(NavCommand command) {
  // Gathered anew for each command, since an earlier one may have changed what is on screen.
  const std::vector<Selectable*> candidates = focus_candidates();
  if (command == NavCommand::cancel) {
    // The cancel button drawn on top wins: a popup's Close before the screen's Back.
    Button* chosen = nullptr;
    for (const UiDrawItem& item : draw_list()) {
      auto* b = item.graphic->game_object()->get_component<Button>();
      // Being a candidate is required, so a cancel button covered by a popup isn't clicked.
      if (b && b->cancel && std::find(candidates.begin(), candidates.end(), b) != candidates.end())
        chosen = b;
    }
    if (chosen) {
      // Holds the button alive through the click, which may replace the scene that owns it.
      const auto keep = chosen->shared_from_this();
      chosen->click();
    }
    return;
  }
  if (candidates.empty()) return;
  // False as well when nothing is focused or when the focused element is covered, as by a popup.
  const bool on_screen =
      std::find(candidates.begin(), candidates.end(), focused()) != candidates.end();
  if (!on_screen || !focus_shown_) {
    // The first key shows where the focus is: on the screen's default element. Once the
    // focus shows, a new screen puts it on its default element and Enter presses that at
    // once, so a keyboard player presses once per screen.
    const bool was_shown = focus_shown_;
    focus_shown_ = true;
    if (!on_screen) {
      auto preferred = std::find_if(candidates.begin(), candidates.end(),
                                    [](const Selectable* s) { return s->default_focus; });
      set_focus(preferred != candidates.end() ? *preferred : candidates.front());
    }
    // Other commands stop once the focus shows. Enter goes on to press if the focus was already on
    // a candidate, or if it was showing before this screen came up; with neither, the first Enter
    // just shows it.
    if (command != NavCommand::submit || (!on_screen && !was_shown)) return;
  }
  // Not null here: the focus is one of the candidates, which are usable.
  Selectable* current = focused();
  auto* slider = dynamic_cast<Slider*>(current);
  switch (command) {
    case NavCommand::submit:
      if (auto* button = dynamic_cast<Button*>(current)) {
        const auto keep = button->shared_from_this();
        button->click();
      }
      break;
    case NavCommand::left:
    case NavCommand::right:
      // A slider takes left and right for its value, so the focus leaves it by up, down or Tab.
      if (slider) {
        // Signed, so right moves towards max_value even with swapped ends: from 10 to 0 the step
        // is -1.
        const float step = (slider->max_value - slider->min_value) * kSliderStep;
        slider->set_value(slider->value() + (command == NavCommand::right ? step : -step));
        break;
      }
      move_focus({command == NavCommand::right ? 1.0f : -1.0f, 0.0f}, candidates);
      break;
    case NavCommand::up:
    case NavCommand::down:
      move_focus({0.0f, command == NavCommand::up ? 1.0f : -1.0f}, candidates);
      break;
    case NavCommand::next:
    case NavCommand::previous: {
      const auto at = std::find(candidates.begin(), candidates.end(), current) - candidates.begin();
      const auto n = static_cast<std::ptrdiff_t>(candidates.size());
      // n - 1 stands for one step back without a negative remainder: with 4 candidates, previous
      // from 0 gives (0 + 3) % 4 = 3.
      const auto step = command == NavCommand::next ? 1 : n - 1;
      set_focus(candidates[static_cast<size_t>((at + step) % n)]);
      break;
    }
    // Handled before the switch.
    case NavCommand::cancel:
      break;
  }
}

void UiSystem::read_navigation() {
  // Reading the flag also clears it, so one capture skips the commands of a single call.
  if (std::exchange(keys_captured_, false)) return;
  for (NavCommand command : commands_of_this_frame()) navigate(command);
}

}  // namespace engine
