/*
 * Turns argv into an Options value, then fills its gaps from the saved settings. parse_options
 * stops at the first bad argument with a message in error and does not look at the settings;
 * apply_saved_settings has to run later, once the settings are open, and relies on flags such as
 * resolution_given to tell typed values from defaults. Both share parse_resolution, so a saved
 * size meets the same rules as a typed one.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "engine/store/settings.h"

namespace busway {
namespace {

// The whole text must be a number: 12px stops at p and fails, as do an empty text, a leading plus
// or space, and a value too big for int. After a failure out may still have been changed.
bool parse_int(const char* text, int& out) {
  auto [end, ec] = std::from_chars(text, text + std::strlen(text), out);
  return ec == std::errc() && *end == '\0';
}

struct OptionHelp {
  const char* name;
  const char* help;
};

// Every option with its one line of help; --help prints this table and the README repeats it.
constexpr OptionHelp kOptions[] = {
    {"--help, -h", "print this help and exit"},
    {"--version", "print the game's version and exit"},
    {"--headless", "run without a window: the autopilot demo, or a QA script"},
    {"--script FILE", "play a QA script headless; exit 0 when every line held"},
    {"--windowed", "open in a window"},
    {"--fullscreen", "open full screen"},
    {"--resolution WxH", "window or screen size, such as 1600x900 (default 1280x720)"},
    {"--data-dir DIR", "where progress and events live (default $XDG_DATA_HOME/busway)"},
    {"--fresh-data", "start with no progress or settings (removes only the game's own files)"},
    {"--content-dir DIR", "where the scenes and prefabs are (also BUSWAY_CONTENT_DIR)"},
    {"--log FILE", "append every diagnostic line to FILE"},
    {"--verbose", "show the game's diagnostic lines on the terminal, not only warnings"},
    {"--screenshot FILE", "render after --frames N or a --script and write a PNG"},
    {"--frames N", "how many frames a screenshot or demo run lasts"},
    {"--scene N", "start in the scene with build index N"},
    {"--trace FILE", "write the player bus's pose four times a second"},
    {"--autoplay MODE LEVEL",
     "let the autopilot play one level (mode 0-4, level from 1); exit 0 on a win"},
    {"--events", "count the analytics events recorded in the data directory by name"},
    {"--benchmark", "print this machine's frame, loading, memory and headless speed figures"},
};

}  // namespace

// Splits at the first x: 1600x900 gives 1600 and 900, while 1600x900x2 fails because the second
// half is not all digits. w and h can be overwritten even when the result is false.
bool parse_resolution(const char* text, int& w, int& h) {
  const char* x = std::strchr(text, 'x');
  if (!x) return false;
  std::string width(text, x);
  return parse_int(width.c_str(), w) && parse_int(x + 1, h) && w > 0 && h > 0;
}

SavedWindow saved_window() {
  const engine::Settings& saved = engine::settings();
  SavedWindow window;
  window.fullscreen = saved.get_bool("fullscreen", window.fullscreen);
  window.vsync = saved.get_bool("vsync", window.vsync);
  int w = 0, h = 0;
  // Local w and h keep a half-parsed size out of window.size, which stays empty for a missing or
  // malformed text.
  if (parse_resolution(saved.get_text("resolution", "").c_str(), w, h)) window.size = {w, h};
  return window;
}

void apply_saved_settings(Options& o) {
  const SavedWindow saved = saved_window();
  // With neither flag typed the saved choice applies; a typed --windowed leaves fullscreen false
  // whatever was saved.
  if (!o.windowed && !o.fullscreen) o.fullscreen = saved.fullscreen;
  o.vsync = saved.vsync;
  // resolution_given is needed because a typed 1280x720 equals the default and must still beat the
  // saved size.
  if (o.resolution_given || !saved.size) return;
  o.width = saved.size->first;
  o.height = saved.size->second;
}

std::string help_text() {
  std::string text =
      "usage: busway [OPTION]...\nDrive a bus through city, snow, desert, parking and "
      "stunt levels.\n\n";
  for (const OptionHelp& o : kOptions) {
    std::string name = o.name;
    // Pads to 22 characters but keeps at least two spaces: the 21 characters of --autoplay MODE
    // LEVEL become 23.
    name.resize(std::max<size_t>(name.size() + 2, 22), ' ');
    text += "  " + name + o.help + "\n";
  }
  return text;
}

const char* usage() {
  return "Try 'busway --help' for the options.\n";
}

std::optional<Options> parse_options(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes the next argument whatever it looks like, and advances i so that the loop does not
    // read it again as an option.
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    const char* v = nullptr;
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--verbose") {
      o.verbose = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--windowed") {
      o.windowed = true;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--fresh-data") {
      o.fresh_data = true;
    } else if (arg == "--events") {
      o.events_report = true;
    } else if (arg == "--benchmark") {
      o.benchmark = true;
    } else if (arg == "--script" || arg == "--log" || arg == "--data-dir" ||
               arg == "--content-dir" || arg == "--screenshot" || arg == "--trace") {
      if (!(v = value())) return std::nullopt;
      if (arg == "--script") o.script = v;
      if (arg == "--log") o.log_file = v;
      if (arg == "--data-dir") o.data_dir = v;
      if (arg == "--content-dir") o.content_dir = v;
      if (arg == "--screenshot") o.screenshot = v;
      if (arg == "--trace") o.trace = v;
    } else if (arg == "--frames" || arg == "--scene") {
      if (!(v = value())) return std::nullopt;
      int n = 0;
      // Negatives are refused, so frames is -1 only when --frames was not given.
      if (!parse_int(v, n) || n < 0) {
        error = arg + " takes a whole number, not '" + v + "'";
        return std::nullopt;
      }
      (arg == "--frames" ? o.frames : o.start_scene) = n;
    } else if (arg == "--autoplay") {
      int mode = 0, level = 0;
      const char* m = value();
      // The second value is asked for only after the first was found; either one missing leaves
      // the message set by value().
      const char* l = m ? value() : nullptr;
      if (!l) return std::nullopt;
      if (!parse_int(m, mode) || !parse_int(l, level) || mode < 0 || mode > 4 || level < 1) {
        error = "--autoplay takes a mode 0 to 4 and a level number from 1, not '" + std::string(m) +
                " " + l + "'";
        return std::nullopt;
      }
      o.autoplay = std::make_pair(mode, level);
    } else if (arg == "--resolution") {
      if (!(v = value())) return std::nullopt;
      o.resolution_given = true;
      if (!parse_resolution(v, o.width, o.height)) {
        error = "--resolution takes WxH, such as 1280x720, not '" + std::string(v) + "'";
        return std::nullopt;
      }
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  // Checked after the loop so that the order of the two flags does not matter.
  if (o.windowed && o.fullscreen) {
    error = "--windowed and --fullscreen exclude each other";
    return std::nullopt;
  }
  return o;
}

}  // namespace busway
