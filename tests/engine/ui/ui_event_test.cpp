/*
 * Follows UI events from JSON to method calls. A list of bindings is decoded into a UiEvent, where
 * each names a target object by id, a component type, a method and perhaps an argument; invoke()
 * then calls them in order and returns messages for those that failed. Bad data is caught at load
 * time with a DataError, while a target lost later shows up in the result of invoke(). The last
 * test takes the same route through a whole scene and a button press.
 */
#include "engine/ui/ui_event.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "ui_test_support.h"

namespace engine {
namespace {

using nlohmann::json;
using test::UiTestTarget;

class UiEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    Scene& scene = Engine::get().scene();
    manager_object = &scene.create_object("Manager");
    manager = &manager_object->add_component<UiTestTarget>();
    plain = &scene.create_object("Plain");
    // The codec asks ctx for an object by its id in the JSON, and an id that is not in this map
    // fails the load.
    ctx.ids = {{"manager", manager_object}, {"plain", plain}};
  }

  // Decodes j against ctx; a DataError from the codec is passed on to the caller, which the
  // bad-data test relies on.
  UiEvent load(const json& j) {
    UiEvent event;
    FieldCodec<UiEvent>::load(event, j, ctx);
    return event;
  }

  GameObject* manager_object = nullptr;
  UiTestTarget* manager = nullptr;
  GameObject* plain = nullptr;
  test::MapContext ctx;
};

TEST_F(UiEventTest, BindingsCallTheirMethodsInOrderWithAndWithoutArguments) {
  UiEvent event = load(json::parse(R"([
    {"target": "manager", "component": "UiTestTarget", "method": "level_pause"},
    {"target": "manager", "component": "UiTestTarget", "method": "mode_index", "arg": 2},
    {"target": "manager", "component": "UiTestTarget", "method": "set_volume", "arg": 0.75},
    {"target": "manager", "component": "UiTestTarget", "method": "set_flag", "arg": true},
    {"target": "manager", "component": "UiTestTarget", "method": "set_label", "arg": "Level 3"}
  ])"));
  EXPECT_TRUE(event.invoke().empty());
  EXPECT_EQ(manager->calls, (std::vector<std::string>{"level_pause", "mode_index", "set_volume",
                                                      "set_flag", "set_label"}));
  EXPECT_EQ(manager->last_int, 2);
  EXPECT_FLOAT_EQ(manager->last_float, 0.75f);
  EXPECT_TRUE(manager->last_bool);
  EXPECT_EQ(manager->last_text, "Level 3");
}

TEST_F(UiEventTest, TheEventsValueGoesToBindingsWithoutAnArgumentOfTheirOwn) {
  UiEvent event = load(json::parse(R"([
    {"target": "manager", "component": "UiTestTarget", "method": "set_volume"},
    {"target": "manager", "component": "UiTestTarget", "method": "mode_index"}
  ])"));
  // The first binding's method takes a float, so it gets the 0.25. last_int starts at -1, so the 0
  // below shows that mode_index was called.
  event.invoke(MethodArg(0.25f));
  EXPECT_FLOAT_EQ(manager->last_float, 0.25f);
  EXPECT_EQ(manager->last_int, 0);  // an int method keeps its default argument

  // An argument in the binding wins over the event's value, so 0.5 arrives and not 0.9.
  event.bindings[0].arg = 0.5f;
  event.invoke(MethodArg(0.9f));
  EXPECT_FLOAT_EQ(manager->last_float, 0.5f);
}

TEST_F(UiEventTest, BadBindingDataIsReported) {
  // Bindings are counted from 1 in the messages. The third case has a good first entry, so the
  // error must name binding 2, and 2.5 for an int is refused, not cut to 2.
  struct Case {
    const char* data;
    const char* message;
  } cases[] = {
      {R"({"target": "manager"})", "expected an array of bindings, found an object"},
      {R"([{"target": "manager", "component": "Game_Managr", "method": "level_pause"}])",
       "binding 1: no component type Game_Managr"},
      {R"([{"target": "manager", "component": "UiTestTarget", "method": "level_pause"},
           {"target": "manager", "component": "UiTestTarget", "method": "level_paus"}])",
       "binding 2: UiTestTarget has no method level_paus"},
      {R"([{"target": "manager", "component": "UiTestTarget", "method": "mode_index", "arg": "two"}])",
       "binding 1: UiTestTarget.mode_index takes an int"},
      {R"([{"target": "manager", "component": "UiTestTarget", "method": "mode_index", "arg": 2.5}])",
       "binding 1: UiTestTarget.mode_index takes an int"},
      {R"([{"target": "manager", "component": "UiTestTarget", "method": "level_pause", "arg": [1]}])",
       "binding 1: \"arg\": expected a number, true/false or text, found an array"},
      {R"([{"target": "manager", "component": "UiTestTarget"}])", "binding 1: missing \"method\""},
      {R"([{"target": "manager", "component": 3, "method": "level_pause"}])",
       "binding 1: \"component\": expected text, found an integer"},
      {R"([{"target": "ghost", "component": "UiTestTarget", "method": "level_pause"}])",
       "binding 1: no object with id 'ghost'"},
      {R"([{"target": "plain", "component": "UiTestTarget", "method": "level_pause"}])",
       "binding 1: object 'Plain' has no UiTestTarget"},
      {R"([{"target": "manager", "component": "UiTestTarget", "method": "level_pause", "args": 1}])",
       "binding 1: unknown key \"args\""},
      {R"([7])", "binding 1: expected an object, found an integer"},
  };
  for (const Case& c : cases) {
    try {
      load(json::parse(c.data));
      // Reached only if load() did not throw; the failure is recorded and the loop goes on to the
      // next case.
      ADD_FAILURE() << "loaded: " << c.data;
    } catch (const DataError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.data;
    }
  }
}

TEST_F(UiEventTest, AFailedCallIsReportedAndTheRestStillRun) {
  GameObject& doomed = Engine::get().scene().create_object("Doomed");
  doomed.add_component<UiTestTarget>();
  ctx.ids["doomed"] = &doomed;
  UiEvent event = load(json::parse(R"([
    {"target": "doomed", "component": "UiTestTarget", "method": "level_pause"},
    {"target": "manager", "component": "UiTestTarget", "method": "level_pause"}
  ])"));
  // The event was loaded while the target still existed, so its id could be resolved; the frame
  // then lets the destruction finish before invoke().
  destroy(&doomed);
  Engine::get().frame(1.0 / 60);

  EXPECT_EQ(event.invoke(), (std::vector<std::string>{"binding 1: the target object is gone"}));
  EXPECT_EQ(manager->calls, (std::vector<std::string>{"level_pause"}));
}

TEST_F(UiEventTest, SceneDataWiresAButtonThatPressCalls) {
  SceneDocument doc;
  doc.file = "ui_event_test.json";
  doc.root = json::parse(R"({"name": "Pause", "objects": [
    {"id": "gm", "name": "GameManager", "components": [{"type": "UiTestTarget"}]},
    {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "pause_btn_obj", "name": "PauseButton", "components": [
        {"type": "RectTransform", "size_delta": [160, 60]},
        {"type": "Image", "colour": [1, 1, 1, 1]},
        {"type": "Button", "on_click": [
          {"target": "gm", "component": "UiTestTarget", "method": "level_pause"},
          {"target": "gm", "component": "UiTestTarget", "method": "mode_index", "arg": 2}]}]}]}]})");
  Engine::get().replace_scene(build_scene(doc, 0));
  Scene& scene = Engine::get().scene();
  // The objects made in SetUp belonged to the old scene, so the target is looked up in the new
  // one.
  auto* target = scene.find("GameManager")->get_component<UiTestTarget>();

  EXPECT_EQ(UiSystem::get().press(*scene.find("Canvas/PauseButton")), "");
  EXPECT_EQ(target->calls, (std::vector<std::string>{"level_pause", "mode_index"}));
  EXPECT_EQ(target->last_int, 2);

  // Path to the first on_click entry: the Canvas is objects[1], the button its first child, and
  // Button the third component.
  doc.root["objects"][1]["children"][0]["components"][2]["on_click"][0]["method"] = "level_paus";
  try {
    // Only built, not made the current scene; the throw is what matters here.
    build_scene(doc, 0);
    FAIL() << "a bad binding loaded";
  } catch (const SceneLoadError& e) {
    // The message must name the component and field ahead of the binding's own error; a substring
    // is matched, so other text around it is allowed.
    EXPECT_NE(std::string(e.what()).find(
                  "Button.on_click: binding 1: UiTestTarget has no method level_paus"),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace engine
