#include "app/qa_script.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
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
constexpr double kDefaultTolerance = 0.0001;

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
  return pos + 1 <= line.size() ? line.substr(pos + 1) : std::string();
}

double number(const std::string& text) {
  try {
    size_t used = 0;
    double v = std::stod(text, &used);
    if (used == text.size()) return v;
  } catch (const std::exception&) {
  }
  throw Mismatch{"'" + text + "' is not a number"};
}

int whole(const std::string& text) {
  double v = number(text);
  if (std::floor(v) != v) throw Mismatch{"'" + text + "' is not a whole number"};
  return static_cast<int>(v);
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
  try {
    expect_near(number(found), number(wanted), tolerance, what);
  } catch (const Mismatch&) {
    if (found != wanted) throw Mismatch{what + " is " + found};
  }
}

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

class Runner {
 public:
  void run(const std::string& line) {
    auto w = split_words(line);
    const std::string& cmd = w[0];
    auto need = [&](size_t n) {
      if (w.size() < n + 1)
        throw Mismatch{"'" + cmd + "' needs " + std::to_string(n) + " arguments"};
    };
    auto tolerance = [&](size_t index) {
      return w.size() > index ? number(w[index]) : kDefaultTolerance;
    };
    engine::Engine& e = engine::Engine::get();
    if (cmd == "scene") {
      need(1);
      if (!engine::SceneManager::get().load_scene(whole(w[1])))
        throw Mismatch{engine::SceneManager::get().last_error()};
      e.frame(kFrame);
    } else if (cmd == "frames") {
      need(1);
      e.frames(whole(w[1]), kFrame);
    } else if (cmd == "seconds") {
      need(1);
      e.frames(static_cast<int>(std::lround(number(w[1]) / kFrame)), kFrame);
    } else if (cmd == "press") {
      need(1);
      std::string error = probes::press(object_at(w[1]));
      if (!error.empty()) throw Mismatch{error};
    } else if (cmd == "call") {
      need(3);
      engine::Component& c = component_at(w[1], w[2]);
      engine::MethodArg arg;
      if (w.size() > 4) arg = rest_after(line, 4);
      std::string error = engine::call_method(c, w[3], arg);
      if (!error.empty()) throw Mismatch{error};
    } else if (cmd == "static") {
      need(3);
      if (!static_of(w[1], w[2]).from_text(rest_after(line, 3)))
        throw Mismatch{w[1] + "." + w[2] + " cannot take '" + rest_after(line, 3) + "'"};
    } else if (cmd == "expect-static") {
      need(3);
      auto text = static_of(w[1], w[2]).to_text();
      if (!text) throw Mismatch{w[1] + "." + w[2] + " cannot be read as text"};
      expect_value(*text, w[3], tolerance(4), w[1] + "." + w[2]);
    } else if (cmd == "set") {
      need(4);
      engine::Component& c = component_at(w[1], w[2]);
      if (!field_of(w[2], w[3]).from_text(c, rest_after(line, 4)))
        throw Mismatch{w[2] + "." + w[3] + " cannot take '" + rest_after(line, 4) + "'"};
    } else if (cmd == "expect-field") {
      need(4);
      engine::Component& c = component_at(w[1], w[2]);
      auto text = field_of(w[2], w[3]).to_text(c);
      if (!text) throw Mismatch{w[2] + "." + w[3] + " cannot be read as text"};
      expect_value(*text, w[4], tolerance(5), w[2] + "." + w[3]);
    } else if (cmd == "move") {
      need(3);
      probes::move(object_at(w[1]), {number(w[2]), number(w[3]), number(w[4])},
                   w.size() > 5 ? number(w[5]) : 0.0, w.size() > 5);
    } else if (cmd == "pref") {
      need(2);
      engine::store().set_int(w[1], whole(w[2]));
    } else if (cmd == "expect-pref") {
      need(2);
      int found = engine::store().get_int(w[1]);
      if (found != whole(w[2])) throw Mismatch{"\"" + w[1] + "\" is " + std::to_string(found)};
    } else if (cmd == "expect-text") {
      need(1);
      std::string found = probes::text_of(object_at(w[1]));
      if (found != rest_after(line, 2)) throw Mismatch{"the text is \"" + found + "\""};
    } else if (cmd == "expect-active") {
      need(2);
      bool found = object_at(w[1]).active_in_hierarchy();
      if (found != boolean(w[2]))
        throw Mismatch{std::string("active is ") + (found ? "true" : "false")};
    } else if (cmd == "expect-fill") {
      need(2);
      expect_near(probes::fill_of(object_at(w[1])), number(w[2]), tolerance(3), "the fill");
    } else if (cmd == "expect-kinematic") {
      need(2);
      bool found = probes::kinematic_of(object_at(w[1]));
      if (found != boolean(w[2]))
        throw Mismatch{std::string("kinematic is ") + (found ? "true" : "false")};
    } else if (cmd == "expect-timescale") {
      need(1);
      expect_near(engine::Time::time_scale(), number(w[1]), tolerance(2), "the time scale");
    } else if (cmd == "expect-scene") {
      need(1);
      int found = engine::SceneManager::get().active_index();
      if (found != whole(w[1])) throw Mismatch{"the active scene is " + std::to_string(found)};
    } else if (cmd == "expect-log") {
      expect_log(rest_after(line, 1));
    } else if (cmd == "drive") {
      need(3);
      probes::drive(number(w[1]), number(w[2]), number(w[3]));
    } else {
      throw Mismatch{"unknown command '" + cmd + "'"};
    }
  }

 private:
  void expect_log(const std::string& wanted) {
    const auto& lines = engine::logged_lines();
    for (size_t i = log_seen_; i < lines.size(); ++i) {
      if (lines[i] == wanted) {
        log_seen_ = i + 1;  // later lines stay visible to the next expectation
        return;
      }
    }
    std::string recent;
    for (size_t i = log_seen_; i < lines.size(); ++i)
      recent += (recent.empty() ? "" : " | ") + lines[i];
    log_seen_ = lines.size();
    throw Mismatch{recent.empty() ? "nothing was logged" : "the log has: " + recent};
  }

  size_t log_seen_ = engine::logged_lines().size();
};

}  // namespace

ScriptResult run_qa_script_text(const std::string& text, const std::string& file_label) {
  Runner runner;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::string code = line.substr(0, line.find('#'));
    if (split_words(code).empty()) continue;
    try {
      runner.run(code);
    } catch (const Mismatch& m) {
      return {false, file_label + ":" + std::to_string(number) + ": " + line + ": " + m.found};
    } catch (const std::exception& ex) {
      return {false, file_label + ":" + std::to_string(number) + ": " + line + ": " + ex.what()};
    }
  }
  return {};
}

ScriptResult run_qa_script(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return {false, file.string() + ": cannot read the script"};
  std::stringstream text;
  text << in.rdbuf();
  return run_qa_script_text(text.str(), file.string());
}

}  // namespace busway
