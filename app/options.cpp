#include "app/options.h"

#include <charconv>
#include <cstring>

namespace busway {
namespace {

bool parse_int(const char* text, int& out) {
  auto [end, ec] = std::from_chars(text, text + std::strlen(text), out);
  return ec == std::errc() && *end == '\0';
}

bool parse_resolution(const char* text, int& w, int& h) {
  const char* x = std::strchr(text, 'x');
  if (!x) return false;
  std::string width(text, x);
  return parse_int(width.c_str(), w) && parse_int(x + 1, h) && w > 0 && h > 0;
}

}  // namespace

const char* usage() {
  return "usage: busway [--headless] [--script FILE] [--log FILE] [--data-dir DIR]\n"
         "              [--windowed | --fullscreen] [--resolution WxH]\n"
         "              [--screenshot FILE [--frames N]] [--scene N] [--events]\n"
         "              [--trace FILE] [--autoplay MODE LEVEL]\n";
}

std::optional<Options> parse_options(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    const char* v = nullptr;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--windowed") {
      o.windowed = true;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--fresh-data") {
      o.fresh_data = true;
    } else if (arg == "--events") {
      o.events_report = true;
    } else if (arg == "--script" || arg == "--log" || arg == "--data-dir" ||
               arg == "--screenshot" || arg == "--trace") {
      if (!(v = value())) return std::nullopt;
      if (arg == "--script") o.script = v;
      if (arg == "--log") o.log_file = v;
      if (arg == "--data-dir") o.data_dir = v;
      if (arg == "--screenshot") o.screenshot = v;
      if (arg == "--trace") o.trace = v;
    } else if (arg == "--frames" || arg == "--scene") {
      if (!(v = value())) return std::nullopt;
      int n = 0;
      if (!parse_int(v, n) || n < 0) {
        error = arg + " takes a whole number, not '" + v + "'";
        return std::nullopt;
      }
      (arg == "--frames" ? o.frames : o.start_scene) = n;
    } else if (arg == "--autoplay") {
      int mode = 0, level = 0;
      const char* m = value();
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
      if (!parse_resolution(v, o.width, o.height)) {
        error = "--resolution takes WxH, such as 1280x720, not '" + std::string(v) + "'";
        return std::nullopt;
      }
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  if (o.windowed && o.fullscreen) {
    error = "--windowed and --fullscreen exclude each other";
    return std::nullopt;
  }
  return o;
}

}  // namespace busway
