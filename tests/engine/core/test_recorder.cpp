/*
 * Turns a component's lifecycle calls into strings in one shared list and publishes its members to
 * the registry by name. The hooks, ping() and the routines go through record(), which appends an
 * entry and then runs the action stored under the same key, so a test can act from inside a hook.
 * The list, instance and total are static and outlive a single test; EngineTest::clean() empties
 * them before and after each one.
 */
#include "tests/engine/core/test_recorder.h"

#include "engine/reflect/registry.h"
#include "engine/time/clock.h"

namespace busway_test {

std::shared_ptr<TestRecorder> TestRecorder::instance;
int TestRecorder::total = 0;

// A function-local static is built on first use, so static initialisation order does not matter,
// and the returned reference stays valid until the program ends.
std::vector<std::string>& TestRecorder::calls() {
  static std::vector<std::string> list;
  return list;
}

std::vector<std::string> TestRecorder::labels_of(const std::string& hook) {
  std::vector<std::string> out;
  // The leading dot makes the match exact: "update" finds "r.update" but not "r.late_update" or
  // "r.fixed_update".
  const std::string suffix = "." + hook;
  for (const std::string& c : calls())
    if (c.ends_with(suffix)) out.push_back(c.substr(0, c.size() - suffix.size()));
  return out;
}

// The entry goes in before the action runs, so whatever the action triggers is listed after it.
// The label is read at call time, so entries made after rename() carry the new one.
void TestRecorder::record(const std::string& what) {
  calls().push_back(label + "." + what);
  auto action = actions.find(what);
  if (action != actions.end()) action->second(*this);
}

void TestRecorder::on_enable() {
  // shared_from_this() needs an object already owned by a shared_ptr, as add_recorder() makes it.
  // Setting instance before record() lets an "on_enable" action use it.
  if (register_instance) instance = std::static_pointer_cast<TestRecorder>(shared_from_this());
  record("on_enable");
}

void TestRecorder::fixed_update() {
  fixed_delta_seen = engine::Time::delta_time();
  record("fixed_update");
}

engine::Routine TestRecorder::tick_scaled() {
  for (int i = 1; i <= 3; ++i) {
    // The wait comes first, so starting the routine records nothing; the entries are
    // "r.tick_scaled:1" to "r.tick_scaled:3".
    co_await engine::wait_seconds(1.0);
    record("tick_scaled:" + std::to_string(i));
  }
}

engine::Routine TestRecorder::tick_realtime() {
  for (int i = 1; i <= 3; ++i) {
    co_await engine::wait_realtime(1.0);
    record("tick_realtime:" + std::to_string(i));
  }
}

engine::Routine TestRecorder::tick_frames() {
  for (int i = 1; i <= 3; ++i) {
    co_await engine::next_frame();
    record("tick_frames:" + std::to_string(i));
  }
}

REGISTER_COMPONENT(TestRecorder, "TestRecorder") {
  t.field("label", &TestRecorder::label)
      .field("count", &TestRecorder::count)
      .field("speed", &TestRecorder::speed)
      .field("flag", &TestRecorder::flag)
      .field("register_instance", &TestRecorder::register_instance)
      .field("offset", &TestRecorder::offset)
      .field("target", &TestRecorder::target)
      .field("other", &TestRecorder::other)
      .field("numbers", &TestRecorder::numbers)
      .field("others", &TestRecorder::others);
  t.method("ping", &TestRecorder::ping)
      .method("add", &TestRecorder::add)
      .method("scale_speed", &TestRecorder::scale_speed)
      .method("set_flag", &TestRecorder::set_flag)
      .method("rename", &TestRecorder::rename);
  t.routine("tick_scaled", &TestRecorder::tick_scaled)
      .routine("tick_realtime", &TestRecorder::tick_realtime)
      .routine("tick_frames", &TestRecorder::tick_frames);
  // These two take the address of static members, which are plain pointers and not pointers to
  // members as above.
  t.instance_field("instance", &TestRecorder::instance).static_field("total", &TestRecorder::total);
}

REGISTER_COMPONENT(TestMarker, "TestMarker") {
  t.field("value", &TestMarker::value);
}

}  // namespace busway_test
