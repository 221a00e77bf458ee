/*
 * Turns script text into numbered command lines, checks them against a table of command shapes,
 * and only then runs them in order on the engine's singletons. Trouble found by a helper is thrown
 * as a Mismatch and caught at the entry points, which turn it into a failed result naming the
 * label, line number and line. The same number readers serve the check and the run, so both passes
 * accept the same forms. A run stops at its first failure and leaves the engine as the earlier
 * lines left it.
 */
#include "app/qa_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "app/qa_probes.h"
#include "engine/core/log.h"
#include "engine/frame/engine.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "engine/time/clock.h"

namespace busway {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// An absolute difference, not a share of the value, used when a line gives no tolerance of its
// own: 2.00005 passes for 2, while 2.001 does not.
constexpr double kDefaultTolerance = 0.0001;
constexpr double kPlaceLift = 0.6;

// A line that did not hold; the message says what was found instead.
struct Mismatch {
  std::string found;
};

std::vector<std::string> split_words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The rest of the line after the first `skip` words, exactly as written.
std::string rest_after(const std::string& line, size_t skip) {
  size_t pos = 0;
  for (size_t i = 0; i < skip; ++i) {
    pos = line.find_first_not_of(" \t", pos);
    pos = line.find_first_of(" \t", pos);
    if (pos == std::string::npos) return {};
  }
  // A line that ends in its separator makes pos + 1 equal to the size, which substr accepts and
  // answers with an empty string.
  return pos + 1 <= line.size() ? line.substr(pos + 1) : std::string();
}

// Plain decimal numbers only: no hexadecimal, no infinities, nothing a double cannot hold.
std::optional<double> parse_number(std::string_view text) {
  double v = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character it cannot use, so the `end` test rejects "12abc", and
  // "0x10", which reads as 0 and stops at the x. It does accept "inf" and "nan", hence isfinite,
  // and it reports 1e400 as out of range through `ec`.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

double number(const std::string& text) {
  if (std::optional<double> v = parse_number(text)) return *v;
  throw Mismatch{"'" + text + "' is not a number"};
}

int whole(const std::string& text) {
  const double v = number(text);
  // The range test has to come before the cast, because converting a double outside int's range is
  // undefined. "3.0" and "1e3" count as whole.
  if (std::floor(v) != v || v < std::numeric_limits<int>::min() ||
      v > std::numeric_limits<int>::max())
    throw Mismatch{"'" + text + "' is not a whole number from -2147483648 to 2147483647"};
  return static_cast<int>(v);
}

int count(const std::string& text) {
  const int n = whole(text);
  if (n < 0) throw Mismatch{"'" + text + "' is not a count of 0 or more"};
  return n;
}

// Seconds of play as a whole number of frames.
int frames_in(const std::string& text) {
  const double seconds = number(text);
  // Rounds because 1/60 has no exact double, so cutting off could lose a frame. 0.5 gives 30
  // frames, 0.02 gives 1.2 and so 1, and 0.001 gives 0.
  const double frames = std::round(seconds / kFrame);
  // The sign is tested on the seconds, since -0.001 would round to zero frames. The upper limit is
  // the last whole second that fits an int: 35791394 * 60 = 2147483640.
  if (seconds < 0.0 || frames > std::numeric_limits<int>::max())
    throw Mismatch{"'" + text + "' is not a number of seconds from 0 to 35791394"};
  return static_cast<int>(frames);
}

bool boolean(const std::string& text) {
  if (text == "true") return true;
  if (text == "false") return false;
  throw Mismatch{"'" + text + "' is not true or false"};
}

void expect_near(double found, double wanted, double tolerance, const std::string& what) {
  if (std::abs(found - wanted) > tolerance) {
    std::ostringstream out;
    out << what << " is " << found;
    throw Mismatch{out.str()};
  }
}

// Compares as numbers when both read as numbers, else as text.
void expect_value(const std::string& found, const std::string& wanted, double tolerance,
                  const std::string& what) {
  // Two failures land in the same catch: a side that is not a number, and numbers too far apart.
  // Text then decides, so "True" against "true" fails on case, and 1 against 1.5 fails with the
  // value's own text in the message instead of a rounded print of it.
  try {
    expect_near(number(found), number(wanted), tolerance, what);
  } catch (const Mismatch&) {
    if (found != wanted) throw Mismatch{what + " is " + found};
  }
}

// A bare name must fit exactly one object, while a name with '/' is looked up as a path. The
// reference points into the current scene, so commands look the object up again each time instead
// of keeping it across a scene load.
engine::GameObject& object_at(const std::string& path) {
  engine::Scene& scene = engine::Engine::get().scene();
  if (path.find('/') == std::string::npos) {
    auto named = scene.find_all_named(path);
    if (named.size() > 1)
      throw Mismatch{"'" + path + "' names " + std::to_string(named.size()) +
                     " objects; give a path"};
    if (named.size() == 1) return *named.front();
  } else if (engine::GameObject* o = scene.find_any(path)) {
    return *o;
  }
  throw Mismatch{"no object '" + path + "' in scene '" + scene.name() + "'"};
}

engine::Component& component_at(const std::string& path, const std::string& type) {
  engine::GameObject& o = object_at(path);
  engine::Component* c = o.get_component(type);
  if (!c) throw Mismatch{"'" + path + "' has no " + type + " component"};
  return *c;
}

const engine::TypeInfo& type_named(const std::string& name) {
  const engine::TypeInfo* t = engine::TypeRegistry::get().find(name);
  if (!t) throw Mismatch{"no component class " + name};
  return *t;
}

const engine::FieldInfo& field_of(const std::string& type, const std::string& field) {
  const engine::FieldInfo* f = type_named(type).field(field);
  if (!f) throw Mismatch{type + " has no field " + field};
  return *f;
}

const engine::StaticFieldInfo& static_of(const std::string& type, const std::string& field) {
  const engine::StaticFieldInfo* f = type_named(type).static_field(field);
  if (!f) throw Mismatch{type + " has no class-level field " + field};
  return *f;
}

// What each command takes, one letter per word: p a name or path, v any word,
// w a whole number, c a count, n a number, s seconds, b true or false. Words after
// '|' may be left out; '*' lets any further words follow.
struct CommandShape {
  std::string_view name;
  std::string_view words;
};
// "pnn|nn" takes 3 to 5 words after the command. A new command needs a row here and a branch in
// Runner::run: without the row the check refuses it, and without the branch it fails when its line
// is reached.
constexpr CommandShape kCommands[] = {
    {"scene", "w"},
    {"frames", "c"},
    {"seconds", "s"},
    {"press", "p"},
    {"call", "ppp*"},
    {"static", "ppv*"},
    {"expect-static", "ppv|n"},
    {"set", "pppv*"},
    {"expect-field", "pppv|n"},
    {"move", "pnnn|n"},
    {"place", "pnn|nn"},
    {"pref", "pw"},
    {"expect-pref", "pw"},
    {"expect-text", "p*"},
    {"expect-active", "pb"},
    {"expect-fill", "pn|n"},
    {"expect-kinematic", "pb"},
    {"expect-timescale", "n|n"},
    {"expect-scene", "w"},
    {"expect-log", "*"},
    {"drive", "nnn"},
};

// The parsed values are dropped; what counts is whether the reader throws. Names, paths and free
// words have no form to check, so whether an object or field exists comes out only when the line
// runs.
void check_word(char kind, const std::string& word) {
  switch (kind) {
    case 'w':
      whole(word);
      break;
    case 'c':
      count(word);
      break;
    case 'n':
      number(word);
      break;
    case 's':
      frames_in(word);
      break;
    case 'b':
      boolean(word);
      break;
    default:
      break;
  }
}

// Throws Mismatch when the command is unknown or its words do not fit it.
void check_command(const std::vector<std::string>& w) {
  const auto shape = std::find_if(std::begin(kCommands), std::end(kCommands),
                                  [&](const CommandShape& c) { return c.name == w[0]; });
  if (shape == std::end(kCommands)) throw Mismatch{"unknown command '" + w[0] + "'"};
  const std::string_view kinds = shape->words;
  const bool open_ended = kinds.ends_with('*');
  const std::string_view fixed = open_ended ? kinds.substr(0, kinds.size() - 1) : kinds;
  // Without a '|', find gives npos and min brings it down to the full length, so every word is
  // required. For "pnn|nn" the length is 6 and optional_from is 3; taking off the '|' itself
  // leaves 5 as the most.
  const size_t optional_from = std::min(fixed.find('|'), fixed.size());
  const size_t most = fixed.size() - (optional_from < fixed.size() ? 1 : 0);
  const size_t given = w.size() - 1;
  if (given < optional_from || (!open_ended && given > most)) {
    // Gives "3 or more" for an open-ended shape, "4 or 5" when one word is optional and "3 to 5"
    // when more are.
    const std::string wanted = optional_from == most || open_ended
                                   ? std::to_string(optional_from)
                                   : std::to_string(optional_from) +
                                         (most - optional_from == 1 ? " or " : " to ") +
                                         std::to_string(most);
    throw Mismatch{"'" + w[0] + "' needs " + wanted + (open_ended ? " or more" : "") +
                   (most == 1 && !open_ended ? " argument" : " arguments") + ", not " +
                   std::to_string(given)};
  }
  // Kinds and words advance together, but '|' uses up no word. The walk goes quiet once the given
  // words run out, and the extra words of an open-ended command are not checked.
  size_t word = 1;
  for (const char kind : fixed)
    if (kind != '|' && word < w.size()) check_word(kind, w[word++]);
}

// One Runner must last for the whole script, because log_seen_ carries the place reached in the
// log from one expect-log to the next.
class Runner {
 public:
  void run(const std::string& line) {
    // Lines arrive checked against their command's shape.
    auto w = split_words(line);
    const std::string& cmd = w[0];
    // The index counts the command itself as word 0: in "expect-fill Bar 0.5 0.1" the tolerance is
    // word 3.
    auto tolerance = [&](size_t index) {
      return w.size() > index ? number(w[index]) : kDefaultTolerance;
    };
    engine::Engine& e = engine::Engine::get();
    if (cmd == "scene") {
      if (!engine::SceneManager::get().load_scene(whole(w[1])))
        throw Mismatch{engine::SceneManager::get().last_error()};
      // Steps one frame after a successful load, so the next line meets the scene one frame in. A
      // failed load throws before this.
      e.frame(kFrame);
    } else if (cmd == "frames") {
      e.frames(count(w[1]), kFrame);
    } else if (cmd == "seconds") {
      // Ends in the same call as `frames`: "seconds 2" and "frames 120" do the same.
      e.frames(frames_in(w[1]), kFrame);
    } else if (cmd == "press") {
      // An empty string means the press worked; otherwise the text becomes the mismatch.
      // engine::call_method below reports in the same way.
      std::string error = probes::press(object_at(w[1]));
      if (!error.empty()) throw Mismatch{error};
    } else if (cmd == "call") {
      engine::Component& c = component_at(w[1], w[2]);
      // Stays default-built when no fourth word follows the command, so a call without an argument
      // differs from one with text. The argument is cut from the line, not taken from w[4], to
      // keep its inner blanks.
      engine::MethodArg arg;
      if (w.size() > 4) arg = rest_after(line, 4);
      std::string error = engine::call_method(c, w[3], arg);
      if (!error.empty()) throw Mismatch{error};
    } else if (cmd == "static") {
      if (!static_of(w[1], w[2]).from_text(rest_after(line, 3)))
        throw Mismatch{w[1] + "." + w[2] + " cannot take '" + rest_after(line, 3) + "'"};
    } else if (cmd == "expect-static") {
      auto text = static_of(w[1], w[2]).to_text();
      if (!text) throw Mismatch{w[1] + "." + w[2] + " cannot be read as text"};
      expect_value(*text, w[3], tolerance(4), w[1] + "." + w[2]);
    } else if (cmd == "set") {
      engine::Component& c = component_at(w[1], w[2]);
      // The field is looked up on the class, then applied to the component found above. A false
      // return means the text does not suit the field.
      if (!field_of(w[2], w[3]).from_text(c, rest_after(line, 4)))
        throw Mismatch{w[2] + "." + w[3] + " cannot take '" + rest_after(line, 4) + "'"};
    } else if (cmd == "expect-field") {
      engine::Component& c = component_at(w[1], w[2]);
      auto text = field_of(w[2], w[3]).to_text(c);
      if (!text) throw Mismatch{w[2] + "." + w[3] + " cannot be read as text"};
      expect_value(*text, w[4], tolerance(5), w[2] + "." + w[3]);
    } else if (cmd == "move") {
      // The last argument says whether a yaw was written, so an explicit 0 can be told from none.
      probes::move(object_at(w[1]), {number(w[2]), number(w[3]), number(w[4])},
                   w.size() > 5 ? number(w[5]) : 0.0, w.size() > 5);
    } else if (cmd == "place") {
      place(w);
    } else if (cmd == "pref") {
      engine::store().set_int(w[1], whole(w[2]));
    } else if (cmd == "expect-pref") {
      int found = engine::store().get_int(w[1]);
      if (found != whole(w[2])) throw Mismatch{"\"" + w[1] + "\" is " + std::to_string(found)};
    } else if (cmd == "expect-text") {
      std::string found = probes::text_of(object_at(w[1]));
      // The comparison is exact, blanks and case included. With nothing after the object's name,
      // the expected text is empty.
      if (found != rest_after(line, 2)) throw Mismatch{"the text is \"" + found + "\""};
    } else if (cmd == "expect-active") {
      bool found = object_at(w[1]).active_in_hierarchy();
      if (found != boolean(w[2]))
        throw Mismatch{std::string("active is ") + (found ? "true" : "false")};
    } else if (cmd == "expect-fill") {
      expect_near(probes::fill_of(object_at(w[1])), number(w[2]), tolerance(3), "the fill");
    } else if (cmd == "expect-kinematic") {
      bool found = probes::kinematic_of(object_at(w[1]));
      if (found != boolean(w[2]))
        throw Mismatch{std::string("kinematic is ") + (found ? "true" : "false")};
    } else if (cmd == "expect-timescale") {
      expect_near(engine::Time::time_scale(), number(w[1]), tolerance(2), "the time scale");
    } else if (cmd == "expect-scene") {
      int found = engine::SceneManager::get().active_index();
      if (found != whole(w[1])) throw Mismatch{"the active scene is " + std::to_string(found)};
    } else if (cmd == "expect-log") {
      expect_log(rest_after(line, 1));
    } else if (cmd == "drive") {
      probes::drive(number(w[1]), number(w[2]), number(w[3]));
    } else {
      throw Mismatch{"unknown command '" + cmd + "'"};
    }
  }

 private:
  // place NAME X Z [YAW [LIFT]]: on the ground under (x, z), LIFT metres up (default 0.6,
  // where a bus's start marker holds it).
  static void place(const std::vector<std::string>& w) {
    engine::GameObject& object = object_at(w[1]);
    const double x = number(w[2]), z = number(w[3]);
    const std::optional<double> ground = probes::ground_under(object, x, z);
    if (!ground) throw Mismatch{"no ground under (" + w[2] + ", " + w[3] + ")"};
    // The options go by position, so a LIFT needs a YAW before it. With ground at 2.0 and no LIFT,
    // the object ends up at height 2.6.
    const double lift = w.size() > 5 ? number(w[5]) : kPlaceLift;
    probes::move(object, {x, *ground + lift, z}, w.size() > 4 ? number(w[4]) : 0.0, w.size() > 4);
  }

  void expect_log(const std::string& wanted) {
    if (const auto found = engine::find_logged(wanted, log_seen_)) {
      log_seen_ = *found + 1;  // later lines stay visible to the next expectation
      return;
    }
    std::string recent;
    for (const std::string& line : engine::logged_since(log_seen_))
      recent += (recent.empty() ? "" : " | ") + line;
    log_seen_ = engine::logged_count();
    throw Mismatch{recent.empty() ? "nothing was logged" : "the log has: " + recent};
  }

  // Starts at the current end of the log, so lines logged before the script began cannot meet an
  // expectation.
  size_t log_seen_ = engine::logged_count();
};

struct ScriptLine {
  // Counts from 1 and includes blank and comment lines, so it agrees with what an editor shows.
  int number;
  std::string text;
  std::string code;  // the line without its comment
};

std::vector<ScriptLine> parse_lines(const std::string& text) {
  std::vector<ScriptLine> lines;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // A '#' anywhere starts the comment, even inside a value. Without one, find gives npos and
    // substr keeps the whole line.
    std::string code = line.substr(0, line.find('#'));
    if (split_words(code).empty()) continue;
    lines.push_back({number, line, std::move(code)});
  }
  return lines;
}

// Builds messages such as "play.txt:12: expect-active Panel true: active is false".
std::string failure_at(const std::string& file_label, const ScriptLine& line,
                       const std::string& found) {
  return file_label + ":" + std::to_string(line.number) + ": " + line.text + ": " + found;
}

}  // namespace

ScriptResult check_qa_script_text(const std::string& text, const std::string& file_label) {
  const std::vector<ScriptLine> lines = parse_lines(text);
  // A script with no commands fails, so an empty or fully commented-out file cannot pass for a
  // successful run.
  if (lines.empty()) return {false, file_label + ": the script has no commands"};
  for (const ScriptLine& line : lines) {
    try {
      check_command(split_words(line.code));
    } catch (const Mismatch& m) {
      return {false, failure_at(file_label, line, m.found)};
    }
  }
  return {};
}

ScriptResult run_qa_script_text(const std::string& text, const std::string& file_label) {
  // A script with a bad line runs none of its lines.
  if (ScriptResult checked = check_qa_script_text(text, file_label); !checked.passed)
    return checked;
  Runner runner;
  for (const ScriptLine& line : parse_lines(text)) {
    // Mismatch does not derive from std::exception, so it needs its own catch. The second one pins
    // an exception from the engine to the script line that set it off.
    try {
      runner.run(line.code);
    } catch (const Mismatch& m) {
      return {false, failure_at(file_label, line, m.found)};
    } catch (const std::exception& ex) {
      return {false, failure_at(file_label, line, ex.what())};
    }
  }
  return {};
}

ScriptResult run_qa_script(const std::filesystem::path& file) {
  std::error_code error;
  // The error_code overload returns false where the other would throw, so a missing or unreachable
  // path becomes an ordinary failed result.
  if (!std::filesystem::is_regular_file(file, error))
    return {false, file.string() + ": not a script file"};
  std::ifstream in(file);
  if (!in) return {false, file.string() + ": cannot read the script"};
  std::stringstream text;
  // An empty file inserts nothing and sets the stream's fail bit, but str() still returns "",
  // which then fails as a script without commands.
  text << in.rdbuf();
  return run_qa_script_text(text.str(), file.string());
}

}  // namespace busway
