// Scene files: objects, components and references; prefabs with overrides;
// every problem reported with its file, object and field.
#include "engine/scene/scene_loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/content.h"
#include "tests/engine/core/test_recorder.h"

namespace busway_test {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::SceneLoadError;
using Calls = std::vector<std::string>;

// Holds the scenes/ and prefabs/ folders the tests read. SetUp makes it the content folder, so
// "prefabs/stop.json" inside a scene file is found below it.
const fs::path kData = BUSWAY_TEST_DATA;

// Gives each test the shared test data as content folder and a temporary folder of its own for
// files it writes. The content folder is a global setting, so the former one is kept and restored.
class SceneLoaderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    saved_content_ = engine::content_dir();
    engine::set_content_dir(kData);
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name and the process id keep test runs that go on at the same time out of each
    // other's files.
    temp_ = fs::temp_directory_path() /
            ("busway_" + std::string(test->name()) + "_" + std::to_string(::getpid()));
    fs::create_directories(temp_);
  }
  // Undoes SetUp in reverse order. It runs even when an ASSERT ends a test early, so the global
  // folder is always put back.
  void TearDown() override {
    engine::set_content_dir(saved_content_);
    fs::remove_all(temp_);
    EngineTest::TearDown();
  }

  // Returns null both when the path leads nowhere and when the object has no recorder. It also
  // finds inactive objects, which the tests on unawakened scenes and switched-off parts depend on.
  static TestRecorder* recorder(const engine::Scene& scene, std::string_view path) {
    GameObject* object = scene.find_any(path);
    return object ? object->get_component<TestRecorder>() : nullptr;
  }
  // The path is relative to the parent and may have several steps, such as "Sign/Light"; null if
  // nothing is there.
  static GameObject* child(GameObject* parent, std::string_view path) {
    engine::Transform* t = parent->transform().find(path);
    return t ? &t->game_object() : nullptr;
  }

  fs::path temp_;

 private:
  fs::path saved_content_;
};

TEST_F(SceneLoaderTest, SceneFileBuildsObjectsComponentsAndReferencesWithoutWakingThem) {
  auto scene = engine::load_scene_file(kData / "scenes/basic.json", 4);
  EXPECT_EQ(scene->name(), "Basic");
  EXPECT_EQ(scene->build_index(), 4);
  // The components exist and have their fields by now, but none of their callbacks has run.
  EXPECT_TRUE(calls().empty()) << "nothing is created before the scene is activated";

  GameObject* manager = scene->find_any("Manager");
  GameObject* door = scene->find_any("Street/Door");
  GameObject* sign = scene->find_any("Street/Sign");
  GameObject* late = scene->find_any("Late");
  ASSERT_TRUE(manager && door && sign && late);
  EXPECT_EQ(manager->tag, "GameController");
  EXPECT_FALSE(door->active_self());
  EXPECT_EQ(late->transform().parent(), &door->transform()) << "placed by its parent id";
  const glm::vec3 door_position = door->transform().position();
  // A world position is worked out through the parent transforms, so it is compared with a
  // tolerance, while the local scale below is compared exactly.
  EXPECT_NEAR(door_position.x, 10.0f, 1e-4f);
  EXPECT_NEAR(door_position.z, -2.0f, 1e-4f);
  EXPECT_EQ(scene->find_any("Street")->transform().local_scale(), glm::vec3(2));

  TestRecorder* m = recorder(*scene, "Manager");
  TestRecorder* lamp = recorder(*scene, "Street/Lamp");
  ASSERT_TRUE(m && lamp);
  EXPECT_EQ(m->label, "manager");
  EXPECT_EQ(m->count, 3);
  EXPECT_FLOAT_EQ(m->speed, 1.5f);
  EXPECT_TRUE(m->flag);
  EXPECT_EQ(m->offset, glm::vec3(1, 2, 3));
  EXPECT_EQ(m->numbers, (std::vector<int>{4, 5}));
  // References are already resolved to pointers into this scene, although it has not been
  // activated.
  EXPECT_EQ(m->target.get(), door);
  EXPECT_EQ(m->other.get(), lamp);
  ASSERT_EQ(m->others.size(), 3u);
  EXPECT_EQ(m->others[0].get(), lamp);
  EXPECT_EQ(m->others[1].get(), m);
  // An empty reference keeps its place in the list, so the elements around it do not shift.
  EXPECT_FALSE(m->others[2]);
  EXPECT_FALSE(lamp->enabled());
  EXPECT_EQ(scene->find_any("Street/Lamp")->get_component<TestMarker>()->value, 4);
  EXPECT_EQ(recorder(*scene, "Late")->target.get(), sign) << "an object without id, by name path";

  // Handing the scene to the engine is what wakes it. An active object is enough for awake, but
  // on_enable also needs the component enabled, which is why the lamp shows up in the first list
  // and not in the second.
  game().replace_scene(std::move(scene));
  EXPECT_EQ(TestRecorder::labels_of("awake"), (Calls{"manager", "lamp"}))
      << "the door and what hangs below it are inactive";
  EXPECT_EQ(TestRecorder::labels_of("on_enable"), Calls{"manager"}) << "the lamp is disabled";
}

// A scene that must be refused and the pieces its error message must contain. The pieces are
// searched for one by one, so their order is not checked.
struct ErrorCase {
  std::string scene_text;
  std::vector<std::string> parts;  // "$FILE" stands for the scene file's path
};

TEST_F(SceneLoaderTest, EveryProblemNamesItsFileObjectAndField) {
  // A bare key and value, not a whole object, to be spliced into the scene texts below.
  const std::string stop = R"("prefab": "prefabs/stop.json")";
  // Builds a scene with one prefab instance, id "p", whose overrides are the given JSON text. The
  // text goes in as it is, so a wrong type such as 3 can be tried as well.
  auto instance = [&](const std::string& overrides) {
    return R"({"objects": [{"id": "p", )" + stop + R"(, "overrides": )" + overrides + "}]}";
  };
  // Puts the text inside the components array of object "a". It may hold several components
  // separated by commas, as the case that expects an error at components[1] does.
  auto one_component = [](const std::string& component) {
    return R"({"objects": [{"id": "a", "components": [)" + component + "]}]}";
  };
  // Errors inside a prefab name both places: the instance in the scene, then the object within the
  // prefab file. Problems with the override's own shape, such as an unknown object or key, are
  // reported against the instance alone.
  const ErrorCase cases[] = {
      {R"({"objects": [)", {"$FILE", "not valid JSON"}},
      {R"([1, 2])", {"$FILE", "expected {\"objects\": [...]} at the top"}},
      {R"({"name": 5, "objects": []})", {"$FILE", "name: expected text, found an integer"}},
      {R"({"objects": [7]})", {"$FILE", "expected an object, found an integer"}},
      {R"({"objects": [{"id": "a", "colour": "red"}]})",
       {"$FILE", "object 'a': colour: unknown key"}},
      {R"({"objects": [{"id": 5, "name": "A"}]})",
       {"$FILE", "object 'A': id: expected text, found an integer"}},
      {R"({"objects": [{"id": "a"}, {"id": "a"}]})",
       {"$FILE", "object 'a': id: used by two objects"}},
      {R"({"objects": [{"id": "a", "children": [{"id": "a"}]}]})",
       {"$FILE", "object 'a': id: used by two objects"}},
      {R"({"objects": [{"id": "a", "name": 5}]})",
       {"$FILE", "object 'a': name: expected text, found an integer"}},
      {R"({"objects": [{"id": "a", "active": "yes"}]})",
       {"$FILE", "object 'a': active: expected true or false, found text"}},
      {R"({"objects": [{"id": "a", "position": [1, 2]}]})",
       {"$FILE", "object 'a': position: expected an array of 3 numbers"}},
      {R"({"objects": [{"id": "a", "rotation": [0, "90", 0]}]})",
       {"$FILE", "object 'a': rotation: expected a number in the array, found text"}},
      {R"({"objects": [{"id": "a", "parent": "nowhere"}]})",
       {"$FILE", "object 'a': parent: no object with id 'nowhere'"}},
      {R"({"objects": [{"id": "a", "parent": 3}]})",
       {"$FILE", "object 'a': parent: expected an object id"}},
      {R"({"objects": [{"id": "a", "children": {}}]})",
       {"$FILE", "object 'a': children: expected an array, found an object"}},
      {R"({"objects": [{"id": "a", "components": {"type": "TestMarker"}}]})",
       {"$FILE", "object 'a': components: expected an array"}},
      {one_component(R"({"label": "x"})"),
       {"$FILE", "object 'a': components[0]: expected an object with a \"type\""}},
      {one_component(R"({"type": "TestMarker"}, {"type": "NoSuch"})"),
       {"$FILE", "object 'a': components[1]: unknown component type 'NoSuch'"}},
      {one_component(R"({"type": "TestRecorder", "colour": 1})"),
       {"$FILE", "object 'a': TestRecorder.colour: unknown field"}},
      {one_component(R"({"type": "TestRecorder", "count": "many"})"),
       {"$FILE", "object 'a': TestRecorder.count: expected an integer, found text"}},
      {one_component(R"({"type": "TestRecorder", "enabled": "no"})"),
       {"$FILE", "object 'a': TestRecorder.enabled: expected true or false"}},
      {one_component(R"({"type": "TestRecorder", "target": "ghost"})"),
       {"$FILE", "object 'a': TestRecorder.target: no object with id 'ghost'"}},
      {R"({"objects": [{"id": "a", "components": [{"type": "TestRecorder", "other": "b"}]},
                       {"id": "b"}]})",
       {"$FILE", "object 'a': TestRecorder.other: object 'b' has no TestRecorder component"}},
      {R"({"objects": [{"id": "a", "components": [{"type": "TestRecorder",
                         "other": {"object": "b", "component": "TestMarker"}}]},
                       {"id": "b", "components": [{"type": "TestMarker"}]}]})",
       {"$FILE", "object 'a': TestRecorder.other: TestMarker on object 'b' is not a TestRecorder"}},
      {R"({"objects": [{"name": "Tree"}, {"name": "Tree"},
                       {"id": "a", "components": [{"type": "TestRecorder", "target": "Tree"}]}]})",
       {"$FILE", "object 'a': TestRecorder.target: several objects go by 'Tree'"}},
      // Prefab instances and their overrides.
      {R"({"objects": [{"id": "p", "prefab": "prefabs/missing.json"}]})",
       {"$FILE", "object 'p': prefab: ", "prefabs/missing.json: file not found"}},
      {R"({"objects": [{"id": "p", "prefab": 5}]})",
       {"$FILE", "object 'p': prefab: expected a file path"}},
      {R"({"objects": [{"id": "p", )" + stop + R"(, "components": []}]})",
       {"$FILE", "object 'p': components: not allowed on a prefab instance"}},
      {R"({"objects": [{"id": "p", )" + stop + R"(, "colour": 1}]})",
       {"$FILE", "object 'p': colour: not allowed on a prefab instance"}},
      {R"({"objects": [{"id": "p", )" + stop + R"(}, {"id": "p", )" + stop + "}]}",
       {"$FILE", "object 'p': id: used by two objects"}},
      {instance("3"), {"$FILE", "object 'p': overrides: expected an object, found an integer"}},
      {instance(R"({"nothing": {"active": false}})"),
       {"$FILE", "object 'p': overrides: the prefab has no object 'nothing'"}},
      {instance(R"({"zone": {"colour": 1}})"),
       {"$FILE", "object 'p': overrides.zone.colour: cannot be overridden"}},
      {instance(R"({"": {"children": []}})"), {"$FILE", "object 'p'", "cannot be overridden"}},
      {instance(R"({"zone": {"components": {"TestRecorder": {"label": "x"}}}})"),
       {"$FILE",
        "object 'p: overrides.zone': components.TestRecorder: the prefab object has no such"}},
      {instance(R"({"sign": {"components": {"TestRecorder": 3}}})"),
       {"$FILE",
        "object 'p: overrides.sign': components.TestRecorder: expected an object of fields"}},
      {instance(R"({"sign": {"components": {"TestRecorder": {"colr": 1}}}})"),
       {"$FILE", "object 'p': prefab prefabs/stop.json: ", "stop.json: object 'sign'",
        "TestRecorder.colr: unknown field"}},
      {instance(R"({"sign": {"components": {"TestRecorder": {"count": "x"}}}})"),
       {"$FILE", "object 'p': prefab prefabs/stop.json: ", "object 'sign'",
        "TestRecorder.count: expected an integer, found text"}},
      {instance(R"({"zone": {"active": "no"}})"),
       {"$FILE", "object 'p': prefab prefabs/stop.json: ", "object 'zone'",
        "active: expected true or false, found text"}},
      {R"({"objects": [{"id": "p", "prefab": "prefabs/broken.json"}]})",
       {"$FILE", "object 'p': prefab prefabs/broken.json: ", "broken.json: object 'inner'",
        "TestRecorder.nope: unknown field"}},
      {R"({"objects": [{"id": "p", "prefab": "prefabs/loop.json"}]})",
       {"$FILE", "object 'p': prefab prefabs/loop.json: ", "object 'again'",
        "prefabs/loop.json contains itself"}},
      // Ids inside an instance are reached through the instance id only.
      {R"({"objects": [{"id": "p", )" + stop + R"(},
                       {"id": "w", "components": [{"type": "TestRecorder", "target": "zone"}]}]})",
       {"$FILE", "object 'w': TestRecorder.target: no object with id 'zone'"}},
      {R"({"objects": [{"id": "p", )" + stop + R"(},
                       {"id": "w", "components": [{"type": "TestRecorder", "target": "p/none"}]}]})",
       {"$FILE", "object 'w': TestRecorder.target: no object with id 'p/none'"}},
      // A UI binding to a method the component does not have.
      {R"({"objects": [{"id": "a", "components": [{"type": "TestRecorder"}, {"type": "Button",
             "on_click": [{"target": "a", "component": "TestRecorder", "method": "pong"}]}]}]})",
       {"$FILE", "object 'a': Button.on_click", "TestRecorder has no method pong"}},
  };
  const fs::path file = temp_ / "bad_scene.json";
  for (const ErrorCase& c : cases) {
    // Opening the file again empties it, so one path serves all cases. The temporary stream closes
    // at the end of this statement, and the text is on disk before the loader reads it.
    std::ofstream(file) << c.scene_text;
    try {
      engine::load_scene_file(file, 0);
      // Reached only if the load did not throw; the loop then goes on with the next case.
      ADD_FAILURE() << "loaded: " << c.scene_text;
    } catch (const SceneLoadError& e) {
      const std::string message = e.what();
      // Taken by value because the "$FILE" mark is replaced with the real path, which is known
      // only at run time.
      for (std::string part : c.parts) {
        if (part == "$FILE") part = file.string();
        EXPECT_NE(message.find(part), std::string::npos)
            << "missing '" << part << "' in: " << message;
      }
    }
  }
  // Checked once after all cases: a single callback from any of the refused scenes would show up
  // here.
  EXPECT_TRUE(calls().empty()) << "nothing of a bad scene is ever created";

  try {
    engine::load_scene_file(temp_ / "absent.json", 0);
    ADD_FAILURE() << "a missing file loaded";
  } catch (const SceneLoadError& e) {
    // The whole message is compared this time, so nothing may surround the path and the reason.
    EXPECT_EQ(std::string(e.what()), (temp_ / "absent.json").string() + ": file not found");
  }
}

// Objects nested `levels` deep, as children of children.
std::string nested_objects(int levels) {
  // For two levels the result is {"objects": [{"name": "n", "children": [{"name": "n", "children":
  // []}]}]}. Each level adds an object and an array, so the JSON is 2 + 2 x levels deep.
  std::string text = R"({"objects": [)";
  for (int i = 0; i < levels; ++i) text += R"({"name": "n", "children": [)";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text + "]}";
}

TEST_F(SceneLoaderTest, HostileFilesGiveAClearErrorNeverACrash) {
  // Opening a pipe that nobody writes to would block for ever, so the loader has to look at the
  // kind of file before it opens it.
  const fs::path fifo = temp_ / "pipe.json";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Gives the object both an id and a name: error messages cite the id, and the successful load at
  // the end finds the object by its name.
  auto recorder_with = [](const std::string& fields) {
    return R"({"objects": [{"id": "a", "name": "a", "components": [{"type": "TestRecorder", )" +
           fields + "}]}]}";
  };
  // The bounds of a 32-bit int, shared by all the integer cases so that they ask for the same
  // wording.
  const std::string int_range = "expected an integer from -2147483648 to 2147483647";
  // Two nesting limits are tried: 120 objects make JSON 2 + 240 = 242 deep, within the limit of
  // 256 but over the 100 allowed for objects, while 20000 pass both. Numbers fail in two places as
  // well: 1e390 does not fit a double and stops the parser, while 1e39 parses but exceeds the
  // largest float, about 3.4e38. Cut to 32 bits, 1099511627776 (2 to the 40th) would become 0 and
  // 18446744073709551615 would become -1, so the range must be checked before narrowing.
  const ErrorCase cases[] = {
      {recorder_with(R"("speed": 1e390)"), {"$FILE", "not valid JSON", "number overflow"}},
      {R"({"objects": [{"id": "a", "position": [1e390, 0, 0]}]})", {"$FILE", "not valid JSON"}},
      {R"({"objects": [{"id": "p", "prefab": ""}]})",
       {"$FILE", "object 'p': prefab: expected a file path, found empty text"}},
      {R"({"objects": [{"id": "p", "prefab": "prefabs"}]})",
       {"$FILE", "object 'p': prefab: ", "prefabs: not a file"}},
      {R"({"objects": [{"id": "p", "prefab": ")" + fifo.string() + R"("}]})",
       {"$FILE", "object 'p': prefab: ", "pipe.json: not a file"}},
      {nested_objects(120), {"$FILE", "object 'n': children: objects nested deeper than 100"}},
      {nested_objects(20000), {"$FILE", "nested deeper than 256 levels"}},
      {recorder_with(R"("numbers": )" + std::string(100000, '[')),
       {"$FILE", "nested deeper than 256 levels"}},
      {recorder_with(R"("count": 1e10)"), {"$FILE", "object 'a': TestRecorder.count: ", int_range}},
      {recorder_with(R"("count": -1e10)"), {"$FILE", "TestRecorder.count: ", int_range}},
      {recorder_with(R"("count": 1099511627776)"), {"$FILE", "TestRecorder.count: ", int_range}},
      {recorder_with(R"("count": 2147483648)"), {"$FILE", "TestRecorder.count: ", int_range}},
      {recorder_with(R"("count": -2147483649)"), {"$FILE", "TestRecorder.count: ", int_range}},
      {recorder_with(R"("count": 18446744073709551615)"),
       {"$FILE", "TestRecorder.count: ", int_range}},
      {recorder_with(R"("numbers": [1, 4e12])"),
       {"$FILE", "TestRecorder.numbers: [1]: ", int_range}},
      {recorder_with(R"("speed": 1e39)"),
       {"$FILE", "TestRecorder.speed: number 1e+39 is out of range"}},
      {recorder_with(R"("offset": [0, -1e300, 0])"), {"$FILE", "TestRecorder.offset: number"}},
      {R"({"objects": [{"id": "a", "scale": [1, 1, 3.5e38]}]})",
       {"$FILE", "object 'a': scale: number 3.5e+38 is out of range"}},
  };
  const fs::path file = temp_ / "hostile_scene.json";
  for (const ErrorCase& c : cases) {
    std::ofstream(file) << c.scene_text;
    try {
      engine::load_scene_file(file, 0);
      // Some of these texts run to 100000 characters and more, so only the start is printed.
      ADD_FAILURE() << "loaded: " << c.scene_text.substr(0, 200);
    } catch (const SceneLoadError& e) {
      const std::string message = e.what();
      for (std::string part : c.parts) {
        if (part == "$FILE") part = file.string();
        EXPECT_NE(message.find(part), std::string::npos)
            << "missing '" << part << "' in: " << message.substr(0, 400);
      }
    }
  }
  EXPECT_THROW(engine::load_scene_file(temp_, 0), SceneLoadError) << "a directory";
  // The same pipe given as the scene file itself, not as a prefab, must also be refused without
  // waiting for a writer.
  EXPECT_THROW(engine::load_scene_file(fifo, 0), SceneLoadError) << "a pipe";

  // The ends of the ranges still load, exactly.
  std::ofstream(file) << recorder_with(R"("count": -2147483648, "numbers": [2147483647, 3e3],
                                          "speed": 3.4e38)");
  auto scene = engine::load_scene_file(file, 0);
  TestRecorder* r = recorder(*scene, "a");
  ASSERT_NE(r, nullptr);
  // Written as a difference because 2147483648 does not fit an int, so the plain negative literal
  // would have a wider type.
  EXPECT_EQ(r->count, -2147483647 - 1);
  // 3e3 is written as a floating-point number but has a whole value, so an integer field accepts
  // it as 3000.
  EXPECT_EQ(r->numbers, (std::vector<int>{2147483647, 3000}));
  EXPECT_FLOAT_EQ(r->speed, 3.4e38f);
}

TEST_F(SceneLoaderTest, InstancesChangedAlikeStayApartFromEachOtherAndFromOtherChanges) {
  // A second prefab of the same shape, told apart by its sign's count.
  std::ifstream stop_file(kData / "prefabs/stop.json");
  // Reads the whole file; the empty braces stand for the end iterator.
  std::string stop_text{std::istreambuf_iterator<char>(stop_file), {}};
  // The searched text is 10 characters long and must stand in the prefab exactly so. If it is
  // missing, find() returns npos and replace() throws, so the test cannot go on with an unchanged
  // copy.
  stop_text.replace(stop_text.find("\"count\": 1"), 10, "\"count\": 7");
  const fs::path other_stop = temp_ / "other_stop.json";
  std::ofstream(other_stop) << stop_text;

  // Overrides only the label of the object "sign", so the count in a loaded instance still tells
  // which prefab file it came from.
  auto instance = [](const std::string& name, const std::string& prefab, const std::string& label) {
    return R"({"name": ")" + name + R"(", "prefab": ")" + prefab +
           R"(", "overrides": {"sign": {"components": {"TestRecorder": {"label": ")" + label +
           R"("}}}}})";
  };
  // The first three fields describe the instance to write, the last two what its sign must hold
  // after loading.
  struct Case {
    std::string name, prefab, label;  // label empty: the instance changes nothing
    std::string sign_label;
    int sign_count;
  };
  // A and C have the same prefab and the same change, B another change, D the same change on the
  // other file, and E none. Prepared prefabs shared by file alone would mix up A and B; shared by
  // change alone, A and D.
  const std::vector<Case> cases = {
      {"A", "prefabs/stop.json", "red", "red", 1}, {"B", "prefabs/stop.json", "blue", "blue", 1},
      {"C", "prefabs/stop.json", "red", "red", 1}, {"D", other_stop.string(), "red", "red", 7},
      {"E", "prefabs/stop.json", "", "sign", 1},
  };
  std::string objects;
  // Joins the instances with commas. An instance with an empty label is written without any
  // "overrides" key, which is not the same as overriding the label with empty text.
  for (const Case& c : cases)
    objects += (objects.empty() ? "" : ", ") +
               (c.label.empty() ? R"({"name": ")" + c.name + R"(", "prefab": ")" + c.prefab + "\"}"
                                : instance(c.name, c.prefab, c.label));
  const fs::path file = temp_ / "alike.json";
  std::ofstream(file) << R"({"objects": [)" + objects + "]}";

  auto scene = engine::load_scene_file(file, 0);
  for (const Case& c : cases) {
    GameObject* stop = scene->find_any(c.name);
    ASSERT_NE(stop, nullptr) << c.name;
    // The recorder on the instance's root refers to the one on its sign, so following it shows
    // which instance the reference was wired to.
    TestRecorder* sign = stop->get_component<TestRecorder>()->other.get();
    ASSERT_NE(sign, nullptr) << c.name;
    // Equal labels could not tell A from C; comparing the objects themselves shows that each
    // instance has its own sign.
    EXPECT_EQ(sign->game_object(), child(stop, "Sign")) << c.name << "'s own sign";
    EXPECT_EQ(sign->label, c.sign_label) << c.name;
    EXPECT_EQ(sign->count, c.sign_count) << c.name;
    // The reference from the sign to its light has to stay within the instance as well.
    EXPECT_EQ(sign->target.get(), child(stop, "Sign/Light")) << c.name;
  }
}

TEST_F(SceneLoaderTest, ChosenAlternativeAloneIsMadeTheOthersStandInEmptyAndInactive) {
  struct Case {
    // Maps the name of a choice to the index of the alternative to make. Without an entry for
    // "level" all three are made.
    engine::SceneChoices choices;
    std::vector<std::string> made;  // of the alternatives A, B and C
  };
  // Index 9 is beyond the last alternative and leaves all three out without an error.
  const std::vector<Case> cases = {
      {{}, {"A", "B", "C"}},
      {{{"level", 0}}, {"A"}},
      {{{"level", 1}}, {"B"}},
      {{{"level", 2}}, {"C"}},
      {{{"level", 9}}, {}},
      {{{"mode", 0}}, {"A", "B", "C"}},  // a choice the scene does not offer changes nothing
  };
  for (const Case& c : cases) {
    // Only names the case in failure messages; cases that start with the same alternative share a
    // label.
    const std::string label = c.made.empty() ? "none" : c.made.front() + "..";
    auto scene =
        engine::build_scene(engine::prepare_scene(kData / "scenes/choices.json", 0, c.choices));
    auto made = [&](const std::string& name) {
      return std::find(c.made.begin(), c.made.end(), name) != c.made.end();
    };
    // Each alternative's root carries a recorder; a stand-in carries nothing.
    for (const std::string name : {"A", "B", "C"}) {
      GameObject* alternative = scene->find_any("Levels/" + name);
      // The object must be there even when its alternative was left out, so paths such as
      // "Levels/B" still lead somewhere.
      ASSERT_NE(alternative, nullptr) << label << ": " << name;
      EXPECT_EQ(alternative->get_component<TestRecorder>() != nullptr, made(name))
          << label << ": " << name;
      if (!made(name)) {
        EXPECT_FALSE(alternative->active_self()) << label << ": " << name;
        EXPECT_EQ(alternative->transform().child_count(), 0) << label << ": " << name;
      }
    }
    TestRecorder* watcher = recorder(*scene, "Watcher");
    ASSERT_NE(watcher, nullptr) << label;
    GameObject* b = scene->find_any("Levels/B");
    EXPECT_EQ(watcher->target.get(), made("B") ? b : nullptr) << label;
    TestRecorder* a_sign = made("A") ? recorder(*scene, "Levels/A/Sign") : nullptr;
    EXPECT_EQ(watcher->other.get(), a_sign) << label;
    // References to left-out objects turn null but keep their places, so the list has three
    // entries in every case.
    ASSERT_EQ(watcher->others.size(), 3u) << label;
    EXPECT_EQ(watcher->others[0].get(), a_sign) << label;
    EXPECT_EQ(watcher->others[1].get(),
              made("B") ? recorder(*scene, "Levels/B/Stop/Sign") : nullptr)
        << label;
    EXPECT_EQ(watcher->others[2].get(), recorder(*scene, "Levels/C")) << label;
    // Runs only where C was made. With all alternatives present its reference leads to B; with C
    // chosen alone it is null.
    if (TestRecorder* chosen_c = recorder(*scene, "Levels/C")) {
      EXPECT_EQ(chosen_c->target.get(), made("B") ? b : nullptr) << label << ": C's reference to B";
    }
  }
}

TEST_F(SceneLoaderTest, AlternativesLeftOutAreNotRead) {
  const fs::path file = temp_ / "choice_of_broken.json";
  // The children of the object with the "choice" key are its alternatives, counted from 0: the
  // first has a prefab that exists, the second one that does not.
  std::ofstream(file) << R"({"objects": [{"name": "Levels", "choice": "level", "children": [
      {"id": "good", "prefab": "prefabs/stop.json"},
      {"id": "gone", "prefab": "prefabs/no_such_level.json"}]}]})";
  // Without a choice both prefabs are needed, and the missing one already fails in
  // prepare_scene(), before anything is built.
  EXPECT_THROW(engine::prepare_scene(file, 0), SceneLoadError) << "every alternative is read";
  // With alternative 0 chosen the missing file is never asked for, so the same scene loads.
  auto scene = engine::build_scene(engine::prepare_scene(file, 0, {{"level", 0}}));
  EXPECT_NE(scene->find_any("Levels/Stop"), nullptr);
  try {
    engine::prepare_scene(file, 0, {{"level", 1}});
    ADD_FAILURE() << "the chosen alternative's prefab is read";
  } catch (const SceneLoadError& e) {
    EXPECT_NE(std::string(e.what()).find("no_such_level.json"), std::string::npos) << e.what();
  }
}

TEST_F(SceneLoaderTest, PrefabInstancesTakeTheirOverridesAndKeepTheirIdsApart) {
  // Each section below looks at one way of using a prefab in this scene: with overrides, without
  // them, without ids, and nested in another prefab.
  auto scene = engine::load_scene_file(kData / "scenes/route.json", 2);
  GameObject* first = scene->find_any("Stops/FirstStop");
  GameObject* second = scene->find_any("Stops/Stop");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->transform().local_position(), glm::vec3(5, 0, 0));
  EXPECT_TRUE(first->active_self());
  EXPECT_FALSE(second->active_self());

  // The first instance's overrides; its references stay inside it.
  TestRecorder* first_stop = first->get_component<TestRecorder>();
  // Found under its new name, while the stop's own reference to it still resolves below: an
  // override of the name does not cut the link.
  GameObject* first_zone = child(first, "BigZone");
  ASSERT_NE(first_zone, nullptr) << "renamed by its override";
  EXPECT_EQ(first_zone->transform().local_position(), glm::vec3(0, 0, 3));
  EXPECT_EQ(first_stop->target.get(), first_zone);
  TestRecorder* first_sign = first_stop->other.get();
  ASSERT_NE(first_sign, nullptr);
  // The sign hangs directly below this instance's root, which shows that the reference did not end
  // up in the second stop.
  EXPECT_EQ(first_sign->game_object()->transform().parent(), &first->transform());
  EXPECT_EQ(first_sign->label, "first sign");
  EXPECT_EQ(first_sign->count, 5);
  EXPECT_TRUE(first_sign->target->active_self()) << "Sign/Light switched on";

  // The second instance is the prefab as written.
  TestRecorder* second_stop = second->get_component<TestRecorder>();
  // Loaded from the same file after an instance with overrides, so values left over from the first
  // stop would show here, for example a count of 5 instead of 1.
  EXPECT_EQ(second_stop->target.get(), child(second, "Zone"));
  EXPECT_EQ(second_stop->target->transform().local_position(), glm::vec3(0, 0, 2));
  EXPECT_EQ(second_stop->other->label, "sign");
  EXPECT_EQ(second_stop->other->count, 1);
  EXPECT_FALSE(second_stop->other->target->active_self());

  // Two instances without ids, each wired to itself.
  const auto spares = scene->find_all_named("Spare");
  // Stops on a wrong number; an empty list would let the loop below pass without checking
  // anything.
  ASSERT_EQ(spares.size(), 2u);
  for (GameObject* spare : spares) {
    // With no instance ids to keep them apart, each spare must still find its own zone and sign
    // and not those of its twin.
    TestRecorder* r = spare->get_component<TestRecorder>();
    EXPECT_EQ(r->target.get(), child(spare, "Zone"));
    EXPECT_EQ(r->other->game_object(), child(spare, "Sign"));
  }

  // A prefab inside a prefab, and the scene reaching into instances by id.
  GameObject* depot = scene->find_any("Depot");
  GameObject* inner = child(depot, "Stop");
  TestRecorder* d = depot->get_component<TestRecorder>();
  // The depot's recorder points to an object inside the nested stop, one prefab level further
  // down.
  EXPECT_EQ(d->target.get(), child(inner, "Zone"));
  EXPECT_EQ(d->other.get(), inner->get_component<TestRecorder>());
  EXPECT_EQ(inner->transform().local_position(), glm::vec3(0, 0, 10));
  TestRecorder* watcher = recorder(*scene, "Watcher");
  // The watcher sits outside the instances, so its references have to go in through an instance.
  // They must reach the very objects checked above, renamed zone included.
  EXPECT_EQ(watcher->target.get(), first_zone);
  EXPECT_EQ(watcher->other.get(), second_stop->other.get());
  ASSERT_EQ(watcher->others.size(), 2u);
  EXPECT_EQ(watcher->others[0]->label, "depot sign");
  EXPECT_EQ(watcher->others[1].get(), d);
}

TEST_F(SceneLoaderTest, PrefabAddedToARunningSceneIsActivatedAndWiredToItself) {
  GameObject& parent = scene().create_object("Route");
  // Given relative to the content folder and placed under a parent; the next call uses a full path
  // and no parent, which puts its instance at the top of the scene.
  GameObject& a = engine::instantiate_prefab(scene(), "prefabs/stop.json", &parent);
  GameObject& b = engine::instantiate_prefab(scene(), kData / "prefabs/stop.json");
  EXPECT_EQ(a.transform().parent(), &parent.transform());
  EXPECT_EQ(b.transform().parent(), nullptr);
  // Both instances are awake as soon as the calls return, without a frame in between. Within an
  // instance the stop comes before its sign.
  EXPECT_EQ(TestRecorder::labels_of("awake"), (Calls{"stop", "sign", "stop", "sign"}));
  EXPECT_EQ(a.get_component<TestRecorder>()->target.get(), child(&a, "Zone"));
  EXPECT_EQ(b.get_component<TestRecorder>()->target.get(), child(&b, "Zone"));

  // start waits for the next frame, when both instances run it in the order they woke.
  game().frame(1.0 / 60.0);
  EXPECT_EQ(TestRecorder::labels_of("start"), (Calls{"stop", "sign", "stop", "sign"}));
}

TEST_F(SceneLoaderTest, BrokenPrefabLeavesNothingInTheRunningScene) {
  scene().create_object("Before");
  // The count to come back to after the failed attempt; "Before" makes sure the scene is not
  // empty.
  const size_t objects = scene().objects().size();
  try {
    engine::instantiate_prefab(scene(), "prefabs/broken.json");
    ADD_FAILURE() << "a broken prefab was added";
  } catch (const SceneLoadError& e) {
    // The error names the object inside the prefab, as it does when a scene file is loaded.
    EXPECT_NE(std::string(e.what()).find("object 'inner': TestRecorder.nope: unknown field"),
              std::string::npos)
        << e.what();
  }
  // All or nothing: objects read before the faulty one must not stay behind in the running scene.
  EXPECT_EQ(scene().objects().size(), objects);
  EXPECT_EQ(scene().find_any("Broken"), nullptr);
  EXPECT_EQ(scene().find_any("Fine"), nullptr);
  EXPECT_TRUE(scene().find_components<TestRecorder>(true).empty());
  // Two frames give a leftover component, had one been queued, the chance to run its start or
  // update and be recorded.
  game().frames(2);
  EXPECT_TRUE(calls().empty());
}

}  // namespace
}  // namespace busway_test
