#pragma once
// Test components shared by the engine tests: a recorder that writes every
// lifecycle call it gets as "<label>.<hook>" into one list, so a test can
// compare the exact order, plus a few fields of each kind for the loader.
#include <gtest/gtest.h>

#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/frame/engine.h"
#include "engine/time/routine.h"

namespace busway_test {

class TestRecorder : public engine::Component {
 public:
  static std::vector<std::string>& calls();
  // Calls of one hook only, as labels in order.
  static std::vector<std::string> labels_of(const std::string& hook);
  static std::shared_ptr<TestRecorder> instance;  // set on on_enable when `register_instance`
  static int total;                               // a class-level field

  std::string label = "r";
  int count = 0;
  float speed = 0.0f;
  bool flag = false;
  bool register_instance = false;
  glm::vec3 offset{0.0f};
  engine::Ref<engine::GameObject> target;
  engine::Ref<TestRecorder> other;
  std::vector<int> numbers;
  std::vector<engine::Ref<TestRecorder>> others;

  // Extra behaviour run after recording the hook of the same name ("update", ...).
  std::map<std::string, std::function<void(TestRecorder&)>> actions;
  // What the last fixed_update saw as the frame time.
  float fixed_delta_seen = -1.0f;

  void record(const std::string& what);

  void awake() override { record("awake"); }
  void on_enable() override;
  void start() override { record("start"); }
  void update() override { record("update"); }
  void late_update() override { record("late_update"); }
  void fixed_update() override;
  void on_disable() override { record("on_disable"); }
  void on_destroy() override { record("on_destroy"); }

  // Methods callable by name.
  void ping() { record("ping"); }
  void add(int amount) { count += amount; }
  void scale_speed(float factor) { speed *= factor; }
  void set_flag(bool value) { flag = value; }
  void rename(std::string text) { label = std::move(text); }

  // Routines: each records "<label>.<name>:<step>" as it goes.
  engine::Routine tick_scaled();    // waits 1 s of scaled time, three times
  engine::Routine tick_realtime();  // waits 1 s of real time, three times
  engine::Routine tick_frames();    // waits one frame, three times
};

// A second registered type, for typed references and "has no such component".
class TestMarker : public engine::Component {
 public:
  int value = 0;
};

// Attaches a recorder with its label (and enabled flag) already set, so that
// even its first hook is recorded under the right name.
inline TestRecorder& add_recorder(engine::GameObject& object, const std::string& label,
                                  bool enabled = true) {
  auto recorder = std::make_shared<TestRecorder>();
  recorder->label = label;
  recorder->set_enabled(enabled);
  return static_cast<TestRecorder&>(object.attach(std::move(recorder)));
}

// Every engine test starts from an empty running game with an empty record.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { clean(); }
  void TearDown() override { clean(); }
  static void clean() {
    engine::Engine::reset();
    TestRecorder::calls().clear();
    TestRecorder::instance.reset();
    TestRecorder::total = 0;
  }
  // The running scene: objects made here are created and activated at once.
  static engine::Scene& scene() { return engine::Engine::get().scene(); }
  static engine::Engine& game() { return engine::Engine::get(); }
  static std::vector<std::string>& calls() { return TestRecorder::calls(); }
};

}  // namespace busway_test
