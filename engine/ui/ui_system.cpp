/*
 * Turns the frame's pointer events into hover, press, drag and click hooks on elements, and works
 * out what is drawn in which order. begin_frame feeds the events in order to pointer_move,
 * pointer_down and pointer_up; these use pick, which searches a freshly built draw_list from front
 * to back, so hits follow what is drawn at that moment. From the graphic hit, handler climbs to an
 * element that takes the event, and send delivers it. The hovered, pressed and dragged elements
 * are held between calls as Refs that send resolves anew for each hook, since an earlier hook may
 * have destroyed or disabled them.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_layout.h"

namespace engine {

[[maybe_unused]] const bool ui_system_registered = register_system<UiSystem>();
namespace {

bool shown(const GameObject& object) {
  return object.active_self() && !object.destroyed();
}

// A canvas the UI draws: enabled, the first canvas on its object, shown all the
// way up to a root of its scene, with no canvas above it (a nested canvas draws with its root).
bool drawn_root(const Canvas& canvas) {
  const GameObject* object = canvas.game_object();
  if (!object || !canvas.enabled() || object->get_component<Canvas>() != &canvas) return false;
  // The walk starts at the canvas's own object so that its visibility counts too; the canvas test
  // skips that first step, where it would find the canvas itself.
  for (const Transform* t = &canvas.transform(); t; t = t->parent()) {
    if (!shown(t->game_object())) return false;
    if (t != &canvas.transform() && t->game_object().get_component<Canvas>()) return false;
  }
  return true;
}

// Where an object comes in a walk of the scene from its roots: the root's place (roots come
// in the order they were made, as their ids do), then its place among its siblings below.
std::vector<size_t> scene_order(const GameObject& object) {
  // Filled from the object upwards, then reversed: the third child of the first child of a root
  // with id 7 gives {7, 0, 2}.
  std::vector<size_t> path;
  const Transform* t = &object.transform();
  for (; t->parent(); t = t->parent()) {
    const auto& siblings = t->parent()->children();
    path.push_back(
        static_cast<size_t>(std::find(siblings.begin(), siblings.end(), t) - siblings.begin()));
  }
  path.push_back(static_cast<size_t>(t->game_object().id()));
  std::reverse(path.begin(), path.end());
  return path;
}

// The root canvases of the scene in scene order, found from the canvases up, not the scene down:
// the city beside the HUD is thousands of objects.
std::vector<const Canvas*> root_canvases(const Scene& scene) {
  std::vector<std::pair<std::vector<size_t>, const Canvas*>> found;
  for (const Canvas* canvas : Canvas::all())
    if (canvas->game_object() && &canvas->game_object()->scene() == &scene && drawn_root(*canvas))
      found.emplace_back(scene_order(*canvas->game_object()), canvas);
  // Paths compare element by element, so {7} comes before {7, 0, 2} and that before {7, 1}. No two
  // entries share a path, as drawn_root accepts one canvas per object.
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const Canvas*> out;
  for (const auto& [order, canvas] : found) out.push_back(canvas);
  return out;
}

// Adds the object's own graphics before descending, which puts parents behind children. Only
// children are tested with shown, so the caller must have checked the object itself, as drawn_root
// does for roots. A nested canvas gets no special handling: its sort_order has no effect here.
void collect(GameObject& object, const UiPlacement& placement, std::vector<UiDrawItem>& out) {
  for (const auto& c : object.components())
    if (auto* g = component_cast<Graphic>(c.get()); g && g->enabled())
      out.push_back({g, placement.screen()});
  for (Transform* child : object.transform().children()) {
    GameObject& c = child->game_object();
    if (shown(c)) collect(c, place_child(placement, c), out);
  }
}

// The nearest element from the hit graphic upwards that takes the event.
PointerTarget* handler(const Graphic* hit, bool (PointerTarget::*takes)() const) {
  if (!hit) return nullptr;
  for (const Transform* t = &hit->transform(); t; t = t->parent())
    for (PointerTarget* target : t->game_object().get_components<PointerTarget>())
      if (target->is_active_and_enabled() && (target->*takes)()) return target;
  return nullptr;
}

// Calls a pointer hook while holding the element, which the call may destroy.
// Elements switched off since the press hear nothing more.
void send(const Ref<PointerTarget>& target, void (PointerTarget::*hook)(const PointerEvent&),
          const PointerEvent& e) {
  PointerTarget* t = target.get();
  if (!t || !t->is_active_and_enabled()) return;
  const auto keep = t->shared_from_this();
  (t->*hook)(e);
}

}  // namespace

glm::vec2 ui_screen_size() {
  const UiSystem* ui = Engine::get().find_system<UiSystem>();
  return ui ? ui->screen_size() : kDefaultScreenSize;
}

std::vector<UiDrawItem> UiSystem::draw_list() const {
  std::vector<const Canvas*> canvases = root_canvases(Engine::get().scene());
  // Must be stable: the list arrives in scene order, and a plain sort could shuffle canvases with
  // equal sort_order.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sort_order < b->sort_order; });
  std::vector<UiDrawItem> out;
  for (const Canvas* canvas : canvases)
    collect(*canvas->game_object(), place_canvas(*canvas, screen_size_), out);
  return out;
}

// The first raycast target found ends the search even if nothing on its way up takes a press, so a
// plain panel shields the buttons behind it.
Graphic* UiSystem::pick(glm::vec2 screen_point) const {
  const std::vector<UiDrawItem> items = draw_list();
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->graphic->raycast_target && it->rect.contains(screen_point)) return it->graphic;
  return nullptr;
}

PointerEvent UiSystem::event(glm::vec2 delta) const {
  return {pointer_position_, delta, press_position_};
}

// Compares elements, not graphics, so moving between two graphics of one button sends nothing.
// hovered_ changes between the two hooks: the old element hears its exit before the new one hears
// its enter.
void UiSystem::update_hover() {
  PointerTarget* now = handler(pick(pointer_position_), &PointerTarget::takes_press);
  if (now == hovered_.get()) return;
  send(hovered_, &PointerTarget::pointer_exit, event());
  hovered_.reset(now);
  send(hovered_, &PointerTarget::pointer_enter, event());
}

void UiSystem::pointer_down(glm::vec2 point) {
  if (pointer_held_) pointer_up(pointer_position_);  // the release got lost
  // Brings position and hover up to date before the press. pointer_held_ is still false here, so
  // this move cannot drag anything.
  if (point != pointer_position_) pointer_move(point);
  pointer_held_ = true;
  dragging_ = false;
  press_position_ = point;
  last_drag_delta_ = glm::vec2(0.0f);
  const Graphic* hit = pick(point);
  // Both targets come from the same hit but may differ: for a button inside a draggable panel, the
  // button is pressed and the panel is the drag target.
  pressed_.reset(handler(hit, &PointerTarget::takes_press));
  drag_target_.reset(handler(hit, &PointerTarget::takes_drag));
  send(pressed_, &PointerTarget::pointer_down, event());
}

void UiSystem::pointer_move(glm::vec2 point) {
  const glm::vec2 delta = point - pointer_position_;
  pointer_position_ = point;
  update_hover();
  const PointerTarget* target = drag_target_.get();
  if (!pointer_held_ || !target || delta == glm::vec2(0.0f)) return;
  // The distance is measured straight from the press, not along the path. With a threshold of 10
  // and a press at (100, 100), a move to (106, 100) is 6 away and does nothing; a further move to
  // (106, 108) is 10 away and starts the drag. begin_drag and the first drag both get the delta
  // (0, 8); the earlier 6 pixels show only in the press position.
  if (!dragging_ &&
      (target->drags_at_once() || glm::length(point - press_position_) >= drag_threshold))
    start_drag(event(delta));
  if (!dragging_) return;
  last_drag_delta_ = delta;
  send(drag_target_, &PointerTarget::drag, event(delta));
}

// Clearing pressed_ is what cancels the click, since pointer_up then finds nothing to click. An
// element that takes both press and drag keeps its press, so a release over it still clicks after
// a drag.
void UiSystem::start_drag(const PointerEvent& e) {
  dragging_ = true;
  send(drag_target_, &PointerTarget::begin_drag, e);
  if (!pressed_ || pressed_.get() == drag_target_.get()) return;
  send(pressed_, &PointerTarget::pointer_up, e);
  pressed_.reset();
}

void UiSystem::pointer_up(glm::vec2 point) {
  // The last stretch counts as movement, so it can still start or continue a drag before the
  // release is handled.
  if (point != pointer_position_) pointer_move(point);
  if (!pointer_held_) return;
  pointer_held_ = false;
  const PointerEvent e = event();
  send(pressed_, &PointerTarget::pointer_up, e);
  // Picks again after the pointer_up hook, which may have changed what is on show; the click needs
  // the same element to be under the pointer now.
  if (pressed_ && handler(pick(point), &PointerTarget::takes_press) == pressed_.get())
    send(pressed_, &PointerTarget::pointer_click, e);
  // Carries the delta of the last drag step, whereas the other release hooks get a zero delta.
  if (dragging_) send(drag_target_, &PointerTarget::end_drag, event(last_drag_delta_));
  pressed_.reset();
  drag_target_.reset();
  dragging_ = false;
}

// Works on the button directly, without pick, so a button covered by another graphic can still be
// pressed. The checks return the first reason that applies, before any hook runs, and the system's
// own hover and press state is left alone.
std::string UiSystem::press(GameObject& object) {
  const std::string name = "'" + object.name + "'";
  Button* button = object.get_component<Button>();
  if (!button) return name + " has no Button";
  if (!object.active_in_hierarchy()) return name + " is inactive";
  if (!button->enabled()) return "the Button on " + name + " is disabled";
  if (!button->interactable) return "the Button on " + name + " is not interactable";
  const auto keep = button->shared_from_this();
  PointerEvent e;
  e.position = e.press_position = screen_rect_of(object, screen_size_).center();
  button->pointer_down(e);
  button->pointer_up(e);
  std::string failures;
  // Joins the failures with a separator only between them: "a" and "b" give "a; b".
  for (const std::string& f : button->click()) failures += (failures.empty() ? "" : "; ") + f;
  return failures;
}

void UiSystem::begin_frame() {
  for (const PointerInput& p : Input::pointer_events()) {
    switch (p.kind) {
      case PointerInput::Kind::move:
        pointer_move(p.position);
        break;
      case PointerInput::Kind::down:
        // Only hides the focus; focused_ keeps its element.
        focus_shown_ = false;
        pointer_down(p.position);
        break;
      case PointerInput::Kind::up:
        pointer_up(p.position);
        break;
    }
  }
  read_navigation();
}

// Forgets the elements without sending exit, up or end_drag. pointer_held_ stays as it was, but
// with pressed_ and drag_target_ empty a later release clicks nothing and ends no drag.
void UiSystem::scene_unloaded() {
  focused_.reset();
  focus_shown_ = false;
  hovered_.reset();
  pressed_.reset();
  drag_target_.reset();
  dragging_ = false;
}

}  // namespace engine
