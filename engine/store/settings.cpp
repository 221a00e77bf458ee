/*
 * Keeps typed values in memory and mirrors them to one JSON object on disk. open() refills the map
 * with what it can read, the getters look only at that map, and the public setters go through
 * set(), which updates the map, saves the whole file and then calls the listener. Before open(),
 * or after reset(), there is no path, so changes stay in memory.
 */
#include "engine/store/settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"

namespace engine {
namespace {

using nlohmann::json;

// Values of a kind the game does not store (arrays, objects, null) are dropped.
bool read_value(const json& in, Settings::Value& out) {
  // Integers count as numbers too, so 3 in the file is held as the double 3.0.
  if (in.is_boolean())
    out = in.get<bool>();
  else if (in.is_number())
    out = in.get<double>();
  else if (in.is_string())
    out = in.get<std::string>();
  else
    return false;
  return true;
}

}  // namespace

void Settings::open(const std::filesystem::path& dir) {
  values_.clear();
  // Set before the checks, so later changes go to this path even when nothing could be read from
  // it.
  file_ = dir / "settings.json";
  std::error_code error;
  const auto type = std::filesystem::status(file_, error).type();
  if (type == std::filesystem::file_type::not_found) return;
  // Reading a pipe would wait forever.
  if (type != std::filesystem::file_type::regular) {
    warn(file_.string() + ": not a file; using the default settings");
    return;
  }
  std::ifstream in(file_);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, bad JSON comes back as a discarded value, which the test below turns into
  // a warning.
  const json doc = json::parse(text.str(), nullptr, false);
  if (!in || doc.is_discarded() || !doc.is_object()) {
    warn(file_.string() + ": not a settings file; using the default settings");
    return;
  }
  for (const auto& [key, value] : doc.items()) {
    Value v;
    if (read_value(value, v))
      values_.emplace(key, std::move(v));
    else
      warn(file_.string() + ": " + key + ": not a setting value; using its default");
  }
}

void Settings::reset() {
  values_.clear();
  file_.clear();
  listener_ = nullptr;
}

void Settings::set_listener(std::function<void(std::string_view key)> listener) {
  listener_ = std::move(listener);
}

bool Settings::get_bool(std::string_view key, bool fallback) const {
  auto it = values_.find(key);
  const bool* v = it == values_.end() ? nullptr : std::get_if<bool>(&it->second);
  return v ? *v : fallback;
}

double Settings::get_number(std::string_view key, double fallback) const {
  auto it = values_.find(key);
  // A value held as another kind counts as missing: the text "5" gives the fallback, not 5.
  const double* v = it == values_.end() ? nullptr : std::get_if<double>(&it->second);
  return v ? *v : fallback;
}

std::string Settings::get_text(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return v ? *v : std::string(fallback);
}

void Settings::set_bool(std::string_view key, bool value) {
  set(key, value);
}
void Settings::set_number(std::string_view key, double value) {
  set(key, value);
}
void Settings::set_text(std::string_view key, std::string_view value) {
  set(key, std::string(value));
}

void Settings::set(std::string_view key, Value value) {
  auto it = values_.find(key);
  // Setting an equal value neither writes nor notifies; true over 1.0 is a change, since the kinds
  // differ.
  if (it != values_.end() && it->second == value) return;
  values_.insert_or_assign(std::string(key), std::move(value));
  save();
  if (listener_) listener_(key);
}

void Settings::save() const {
  if (file_.empty()) return;
  json doc = json::object();
  for (const auto& [key, value] : values_)
    std::visit([&, &key = key](const auto& v) { doc[key] = v; }, value);
  const std::filesystem::path temp = file_.string() + ".new";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << doc.dump(2) << '\n';
    // Returning here leaves the old file untouched, as only the rename below replaces it.
    if (!out.flush()) {
      warn(file_.string() + ": cannot save the settings");
      return;
    }
  }
  std::error_code error;
  std::filesystem::rename(temp, file_, error);
  if (error) warn(file_.string() + ": cannot save the settings: " + error.message());
}

Settings& settings() {
  static Settings instance;
  return instance;
}

}  // namespace engine
