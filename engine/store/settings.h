#pragma once
// The player's settings (window, controls, promotions, ...) as named values in
// <data dir>/settings.json, kept apart from the progress so neither can spoil the
// other. A missing file gives the defaults; a broken one gives the defaults and
// one warning naming the file. Every change is saved at once, by writing a new
// file and renaming it over the old one, so a crash never leaves half a file.
// Used from the game thread only.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Settings {
 public:
  using Value = std::variant<bool, double, std::string>;

  // Reads <dir>/settings.json; later changes are saved there.
  void open(const std::filesystem::path& dir);
  // Forgets the file and every value (tests).
  void reset();

  bool get_bool(std::string_view key, bool fallback) const;
  double get_number(std::string_view key, double fallback) const;
  std::string get_text(std::string_view key, std::string_view fallback) const;

  void set_bool(std::string_view key, bool value);
  void set_number(std::string_view key, double value);
  void set_text(std::string_view key, std::string_view value);

  std::filesystem::path file() const { return file_; }

  // Told the key of every change, after it is saved (the window applies its own at once).
  void set_listener(std::function<void(std::string_view key)> listener);

 private:
  void set(std::string_view key, Value value);
  void save() const;

  std::map<std::string, Value, std::less<>> values_;
  std::filesystem::path file_;
  std::function<void(std::string_view key)> listener_;
};

// The one settings object of the game.
Settings& settings();

}  // namespace engine
