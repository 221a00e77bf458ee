/*
 * Keeps the table of keys and pad buttons for each control, and turns it to and from text in the
 * settings. A table starts from the defaults; load lays the saved entries over them and then drops
 * clashes, while bind_key and bind_pad change one control at a time after asking control_of who
 * holds the input. These paths all keep one rule: a key or button belongs to at most one control,
 * so control_of can stop at its first match.
 */
#include "engine/input/bindings.h"

#include <algorithm>
#include <string>

#include "engine/store/settings.h"

namespace engine {
namespace {

// Indexed by the value of Control, so the order must match the enum. The settings keys are built
// from these names too: a renamed entry no longer finds the binding saved under the old name.
constexpr std::array<std::string_view, kControlCount> kControlNames = {
    "accelerate", "brake", "steer left", "steer right", "handbrake", "horn", "camera", "pause"};
constexpr std::array<std::string_view, kPadButtonCount> kPadNames = {"a",
                                                                     "b",
                                                                     "x",
                                                                     "y",
                                                                     "back",
                                                                     "start",
                                                                     "left shoulder",
                                                                     "right shoulder",
                                                                     "dpad up",
                                                                     "dpad down",
                                                                     "dpad left",
                                                                     "dpad right"};

// Spaces become underscores, so kind "key" with steer_left gives "key.steer_left".
std::string setting_key(std::string_view kind, Control control) {
  std::string name(control_name(control));
  std::replace(name.begin(), name.end(), ' ', '_');
  return std::string(kind) + "." + name;
}

// Read as "no saved binding": not a key name, so it never parses.
constexpr std::string_view kUnsaved = "?";

// Key names joined by ","; "" is a control left without keys.
std::optional<std::vector<Key>> parse_keys(std::string_view text) {
  std::vector<Key> keys;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    auto key = key_from_name(text.substr(0, comma));
    // One unknown name rejects the whole list, so load keeps the control's defaults instead of
    // half a binding. The unsaved marker takes this way out as well.
    if (!key) return std::nullopt;
    keys.push_back(*key);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  return keys;
}

}  // namespace

std::string_view control_name(Control control) {
  return kControlNames.at(static_cast<size_t>(control));
}

std::optional<Control> control_from_name(std::string_view name) {
  for (size_t i = 0; i < kControlNames.size(); ++i)
    if (kControlNames[i] == name) return static_cast<Control>(i);
  return std::nullopt;
}

std::string_view pad_button_name(PadButton button) {
  return kPadNames.at(static_cast<size_t>(button));
}

std::optional<PadButton> pad_button_from_name(std::string_view name) {
  for (size_t i = 0; i < kPadNames.size(); ++i)
    if (kPadNames[i] == name) return static_cast<PadButton>(i);
  return std::nullopt;
}

void Bindings::reset_defaults() {
  keys_ = {};
  pad_ = {};
  keys_[index(Control::accelerate)] = {Key::up, Key::w};
  keys_[index(Control::brake)] = {Key::down, Key::s, Key::space};
  keys_[index(Control::steer_left)] = {Key::left, Key::a};
  keys_[index(Control::steer_right)] = {Key::right, Key::d};
  keys_[index(Control::horn)] = {Key::h};
  keys_[index(Control::camera)] = {Key::c};
  keys_[index(Control::pause)] = {Key::escape};
  pad_[index(Control::handbrake)] = PadButton::a;
  pad_[index(Control::horn)] = PadButton::y;
  pad_[index(Control::camera)] = PadButton::x;
  pad_[index(Control::pause)] = PadButton::start;
}

std::optional<Control> Bindings::control_of(Key key) const {
  for (int c = 0; c < kControlCount; ++c)
    if (std::ranges::find(keys_[static_cast<size_t>(c)], key) !=
        keys_[static_cast<size_t>(c)].end())
      return static_cast<Control>(c);
  return std::nullopt;
}

std::optional<Control> Bindings::control_of(PadButton button) const {
  for (int c = 0; c < kControlCount; ++c)
    if (pad_[static_cast<size_t>(c)] == button) return static_cast<Control>(c);
  return std::nullopt;
}

std::optional<Control> Bindings::bind_key(Control control, Key key) {
  // Finding the key on the same control is no clash; the list is still cut down to it. Binding
  // space to brake turns the default down, s and space into space alone, while binding w to horn
  // returns accelerate and changes nothing.
  if (auto holder = control_of(key); holder && *holder != control) return holder;
  keys_[index(control)] = {key};
  return std::nullopt;
}

std::optional<Control> Bindings::bind_pad(Control control, PadButton button) {
  if (auto holder = control_of(button); holder && *holder != control) return holder;
  pad_[index(control)] = button;
  return std::nullopt;
}

// Saved bindings come first; a default that clashes with one of them gives way, and
// of two saved bindings that clash the first wins.
void Bindings::load(const Settings& settings) {
  // Resetting first drops bindings made since, so a control without a usable saved entry starts
  // from its default.
  reset_defaults();
  std::array<bool, kControlCount> saved{}, pad_saved{};
  for (int c = 0; c < kControlCount; ++c) {
    const auto control = static_cast<Control>(c);
    const std::string keys = settings.get_text(setting_key("key", control), kUnsaved);
    if (auto parsed = parse_keys(keys)) {
      keys_[index(control)] = *parsed;
      saved[index(control)] = true;
    }
    const std::string pad = settings.get_text(setting_key("pad", control), kUnsaved);
    const auto button = pad_button_from_name(pad);
    // An empty saved text means the control was left without a pad button and replaces the default
    // with none; an unknown name keeps the default.
    if (pad.empty() || button) {
      pad_[index(control)] = button;
      pad_saved[index(control)] = true;
    }
  }
  // Saved controls claim their keys in the first pass, defaults take what is left in the second.
  // If w is saved for horn, accelerate by default keeps only up. A key repeated within one list is
  // dropped too.
  std::vector<Key> used;
  for (bool pass_saved : {true, false})
    for (int c = 0; c < kControlCount; ++c) {
      if (saved[static_cast<size_t>(c)] != pass_saved) continue;
      std::erase_if(keys_[static_cast<size_t>(c)], [&](Key k) {
        if (std::ranges::find(used, k) != used.end()) return true;
        used.push_back(k);
        return false;
      });
    }
  std::vector<PadButton> buttons;
  for (bool pass_saved : {true, false})
    for (int c = 0; c < kControlCount; ++c) {
      auto& button = pad_[static_cast<size_t>(c)];
      if (pad_saved[static_cast<size_t>(c)] != pass_saved || !button) continue;
      if (std::ranges::find(buttons, *button) != buttons.end())
        button.reset();
      else
        buttons.push_back(*button);
    }
}

void Bindings::save(Settings& settings) const {
  for (int c = 0; c < kControlCount; ++c) {
    const auto control = static_cast<Control>(c);
    std::string keys;
    for (Key key : keys_[index(control)])
      keys += (keys.empty() ? "" : ",") + std::string(key_name(key));
    // Written even when empty, so that load can tell a control left without keys from one never
    // saved.
    settings.set_text(setting_key("key", control), keys);
    const auto button = pad_[index(control)];
    settings.set_text(setting_key("pad", control), button ? pad_button_name(*button) : "");
  }
}

// Built with the defaults on the first call; saved bindings apply only once load is called on it.
Bindings& bindings() {
  static Bindings instance;
  return instance;
}

}  // namespace engine
