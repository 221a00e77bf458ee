/*
 * Browsing changes the static counter, then sends the new bus model to its end position and the
 * previous one back to its start, and brings the camera, price label and buttons into line. The
 * stepping methods first offer any bus above 0 for sale; update then reads ownership from the
 * store and swaps the buy button for the select button. Buying works on the numbers shown in the
 * coin and price labels and writes the result to the store. The two routines leave for the
 * neighbouring scenes after a wait.
 */
#include "game/frontend/Bus_selection.h"

#include <cctype>
#include <charconv>

#include "engine/core/game_object.h"
#include "engine/frame/application.h"
#include "engine/reflect/registry.h"
#include "engine/render/material.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/clock.h"
#include "engine/ui/text.h"
#include "game/ads/CustomAnalytics.h"
#include "game/core/progress_keys.h"
#include "game/frontend/StoreCamera.h"
#include "game/frontend/bus_material.h"
#include "game/frontend/mode_selection.h"

int Bus_selection::counter = 0;

namespace {

constexpr int kBadgedBuses = 4;     // lock badges of buses 1 to 4
constexpr int kLastCheckedBus = 9;  // the per-frame ownership check covers buses 1 to 9
constexpr double kAdWaitSeconds = 2.0;

// Turns a bad index into a null pointer, so callers need one check for both a missing entry and an
// empty reference. The null is cast to Pointer because both returns must deduce the same type.
template <class Ref>
auto* at(const std::vector<Ref>& list, int index) {
  using Pointer = decltype(list[0].get());
  if (index < 0 || index >= static_cast<int>(list.size())) return Pointer(nullptr);
  return list[static_cast<size_t>(index)].get();
}

void set_active(const engine::Ref<engine::GameObject>& object, bool active) {
  if (auto* o = object.get()) o->set_active(active);
}

void set_all_active(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
  for (const auto& o : objects) set_active(o, active);
}

bool owns(int bus) {
  return game::read_pref(game::vehicle_key(bus)) > 0;
}

}  // namespace

// Accepts a label only if the whole trimmed text is one number: " 250 " gives 250, while "1,500"
// stops at the comma and gives nothing. Blank text and values too large for an int give nothing as
// well.
std::optional<int> Bus_selection::parse_whole(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  size_t end = text.find_last_not_of(" \t");
  if (begin == std::string::npos) return std::nullopt;
  // from_chars does not accept a leading plus, so it is stepped over first; a lone "+" then leaves
  // an empty range and fails.
  if (text[begin] == '+') ++begin;
  int value = 0;
  const char* first = text.data() + begin;
  // end is the index of the last character kept, while from_chars wants one past it.
  const char* last = text.data() + end + 1;
  auto [stop, error] = std::from_chars(first, last, value);
  if (error != std::errc() || stop != last || first == last) return std::nullopt;
  return value;
}

bus_material* Bus_selection::model(int index) const {
  engine::GameObject* object = at(bus_models, index);
  return object ? object->get_component<bus_material>() : nullptr;
}

void Bus_selection::on_enable() {
  engine::Time::set_time_scale(1.0f);
  // The bus number is also the index into bus_locks, so slot 0 belongs to bus 0 and is not touched
  // here.
  for (int bus = 1; bus <= kBadgedBuses; ++bus)
    if (owns(bus))
      if (auto* badge = at(bus_locks, bus)) badge->set_active(false);
}

void Bus_selection::update() {
  const engine::GameObject* buy = buy_btn.get();
  // Read before the ownership loop below, so when that loop hides the buy button, price_parent and
  // owned follow on the next update.
  const bool buying = buy && buy->active_self();
  set_active(price_parent, buying);
  set_active(owned, !buying);
  if (auto* holder = coins.get())
    if (auto* label = holder->get_component<engine::Text>())
      label->set_text(" " + std::to_string(game::read_pref(game::kCoinsKey)));
  // Corrects what show_buttons_for set: it offers any bus above 0 for sale without looking at the
  // store, and here an owned one gets its select button back.
  for (int bus = 1; bus <= kLastCheckedBus; ++bus) {
    if (counter != bus || !owns(bus)) continue;
    set_active(buy_btn, false);
    set_active(sel_btn, true);
  }
}

// Hides all the labels before showing one, so an index without a label leaves no price on screen.
void Bus_selection::show_price_of(int index) {
  for (const auto& label : price)
    if (auto* l = label.get()) l->game_object()->set_active(false);
  if (auto* l = at(price, index)) l->game_object()->set_active(true);
}

void Bus_selection::show_buttons_for(int index) {
  set_active(buy_btn, index > 0);
  set_active(sel_btn, index <= 0);
}

// An index without a view point hands the camera a null target instead of keeping the previous
// one.
void Bus_selection::aim_camera_at(int index) {
  if (auto* camera = camera_.get()) camera->target.reset(at(cam_pos, index));
}

void Bus_selection::right() {
  // Saved before counter changes, because move_bus and the head lights need to know which bus is
  // leaving. With five buses, stepping right from 4 gives last_bus 4 and counter 0.
  last_bus = counter;
  counter = counter < bus_count() - 1 ? counter + 1 : 0;
  move_bus(counter);
  if (auto* shown = model(counter)) shown->set_head_lights(true);
  if (auto* before = model(last_bus)) before->set_head_lights(false);
  show_price_of(counter);
  show_buttons_for(counter);
}

void Bus_selection::left() {
  last_bus = counter;
  // Wraps the other way: with five buses, stepping left from 0 gives 4.
  counter = counter <= 0 ? bus_count() - 1 : counter - 1;
  move_bus(counter);
  if (auto* shown = model(counter)) shown->set_head_lights(true);
  if (auto* before = model(last_bus)) before->set_head_lights(false);
  show_price_of(counter);
  show_buttons_for(counter);
}

// Expects last_bus to hold the outgoing bus already; c is the incoming one. An index without a
// model is skipped.
void Bus_selection::move_bus(int c) {
  aim_camera_at(c);
  if (auto* shown = model(c)) shown->drive_to(shown->posEnd.get());
  if (auto* before = model(last_bus)) before->drive_to(before->posStart.get());
}

void Bus_selection::active_bus(int number) {
  // The jump takes the outgoing bus from counter before overwriting it, and leaves last_bus as it
  // was.
  const int old = counter;
  counter = number;
  show_price_of(number);
  aim_camera_at(number);
  if (auto* shown = model(number)) shown->drive_to(shown->posEnd.get());
  if (auto* before = model(old)) before->drive_to(before->posStart.get());
  show_buttons_for(number);
}

void Bus_selection::buy_() {
  const int c = counter;
  const engine::GameObject* holder = coins.get();
  const engine::Text* coin_label = holder ? holder->get_component<engine::Text>() : nullptr;
  const engine::Text* price_label = at(price, c);
  if (!coin_label || !price_label) return;
  // The label text starts with a blank put there by update, which parse_whole skips. If either
  // label is not a whole number, nothing is bought.
  const std::optional<int> balance = parse_whole(coin_label->text);
  const std::optional<int> cost = parse_whole(price_label->text);
  if (!balance || !cost) return;
  // A balance equal to the price is enough: 500 coins buy a bus at 500 and leave 0.
  if (*balance < *cost) {
    set_active(notenough_coins, true);
    return;
  }
  // Follows the numbering of vehicle_key, one above the index, so that the ownership check finds
  // it: bus 2 is stored under "Vehicle3".
  game::write_pref("Vehicle" + std::to_string(c + 1), 1);
  game::write_pref(game::kCoinsKey, *balance - *cost);
  set_active(buy_btn, false);
  set_active(sel_btn, true);
}

void Bus_selection::select_btn() {
  // The selected mode is the index into loading; a mode without a screen shows none, but the event
  // is still logged.
  if (auto* screen = at(loading, mode_selection::selected_mode())) screen->set_active(true);
  CustomAnalytics::logDesignEvent("bus_select");
}

void Bus_selection::back_btn() {
  set_active(loading_back, true);
}

void Bus_selection::customise_() {
  set_active(back_color, false);
  set_all_active(buses, false);
  set_all_active(color_s, true);
}

void Bus_selection::color_panel_off() {
  set_active(back_color, false);
  set_all_active(buses, true);
  set_all_active(color_s, false);
}

void Bus_selection::bus_color_change(int number) {
  // Switched off first so that picking another paint turns the effect on anew, even if it was
  // still active.
  set_active(particles_, false);
  set_active(particles_, true);
  bus_material* shown = model(counter);
  // The number comes from the caller and each model has its own list of textures, so it is checked
  // against the bus now shown.
  if (!shown || number < 0 || number >= static_cast<int>(shown->bus_textures.size())) return;
  for (const auto& material : shown->bus_materials)
    if (material) material->set_main_texture(shown->bus_textures[static_cast<size_t>(number)]);
}

// The argument is ignored; the address opened is the developer_page field, which the scene data
// can set.
void Bus_selection::open_link(std::string /*link_*/) {
  engine::Application::open_url(developer_page);
}

engine::Routine Bus_selection::ad_wait() {
  co_await engine::wait_seconds(kAdWaitSeconds);
  auto& scenes = engine::SceneManager::get();
  // Relies on scene order: the scene to enter must come directly after this one, and the one
  // ad_wait_back returns to directly before it.
  scenes.load_scene(scenes.active_index() + 1);
}

engine::Routine Bus_selection::ad_wait_back() {
  co_await engine::wait_seconds(kAdWaitSeconds);
  auto& scenes = engine::SceneManager::get();
  scenes.load_scene(scenes.active_index() - 1);
}

REGISTER_COMPONENT(Bus_selection, "Bus_selection") {
  t.field("notenough_coins", &Bus_selection::notenough_coins)
      .field("color_s", &Bus_selection::color_s)
      .field("buses", &Bus_selection::buses)
      .field("bus_models", &Bus_selection::bus_models)
      .field("particles_", &Bus_selection::particles_)
      .field("back_color", &Bus_selection::back_color)
      .field("bus_locks", &Bus_selection::bus_locks)
      .field("price_parent", &Bus_selection::price_parent)
      .field("owned", &Bus_selection::owned)
      .field("loading", &Bus_selection::loading)
      .field("coins", &Bus_selection::coins)
      .field("loading_back", &Bus_selection::loading_back)
      .field("sel_btn", &Bus_selection::sel_btn)
      .field("buy_btn", &Bus_selection::buy_btn)
      .field("price", &Bus_selection::price)
      .field("cam_pos", &Bus_selection::cam_pos)
      .field("camera_", &Bus_selection::camera_)
      .field("last_bus", &Bus_selection::last_bus)
      .field("developer_page", &Bus_selection::developer_page);
  t.method("right", &Bus_selection::right)
      .method("left", &Bus_selection::left)
      .method("active_bus", &Bus_selection::active_bus)
      .method("move_bus", &Bus_selection::move_bus)
      .method("buy_", &Bus_selection::buy_)
      .method("select_btn", &Bus_selection::select_btn)
      .method("back_btn", &Bus_selection::back_btn)
      .method("customise_", &Bus_selection::customise_)
      .method("color_panel_off", &Bus_selection::color_panel_off)
      .method("bus_color_change", &Bus_selection::bus_color_change)
      .method("open_link", &Bus_selection::open_link)
      .method("disablebutton", &Bus_selection::disablebutton);
  // These two are coroutines that wait, so they are registered as routines, apart from the plain
  // methods.
  t.routine("ad_wait", &Bus_selection::ad_wait)
      .routine("ad_wait_back", &Bus_selection::ad_wait_back);
  t.static_field("counter", &Bus_selection::counter);
}
