// The type registry: components by name, their fields from scene data and
// text, methods called by name, class-level fields.
#include "engine/reflect/registry.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/scene.h"
#include "tests/engine/core/test_recorder.h"

namespace busway_test {
namespace {

using engine::GameObject;
using engine::MethodArg;
using engine::TypeInfo;
using engine::TypeRegistry;
using nlohmann::json;

// Ids of the test scene, as the scene loader would offer them.
class FakeContext : public engine::LoadContext {
 public:
  // The transparent comparator std::less<> lets find take the string_view id directly, without
  // building a std::string for the lookup.
  std::map<std::string, GameObject*, std::less<>> ids;
  GameObject& object(std::string_view id) override {
    auto it = ids.find(id);
    // The branch must leave by exception, as the next statement would dereference end().
    // RegistryTest::load catches this message as a DataError, which is how the 'ghost' cases see
    // it.
    if (it == ids.end()) fail("no object with id '" + std::string(id) + "'");
    return *it->second;
  }
};

// Fixture with two objects: one carrying two recorders and a marker, and one with no components
// added. Tests reach a field through info, load it with context as the id lookup, and compare
// references against the pointers kept here.
class RegistryTest : public EngineTest {
 protected:
  // The order of the adds matters: a reference to an object is expected to resolve to its first
  // TestRecorder, so "first" has to go on before "second". The marker is the component of a wrong
  // type that the reference errors need.
  void SetUp() override {
    EngineTest::SetUp();
    recorder_object = &scene().create_object("WithRecorder");
    TestRecorder& first = add_recorder(*recorder_object, "first");
    add_recorder(*recorder_object, "second");
    recorder_object->add_component<TestMarker>();
    bare = &scene().create_object("Bare");
    // The ids are separate from the object names: scene data says "rec" for the object called
    // "WithRecorder".
    context.ids = {{"rec", recorder_object}, {"bare", bare}};
    first_recorder = &first;
    info = TypeRegistry::get().find("TestRecorder");
    // A fatal failure in SetUp keeps the test body from running, so the tests can use info without
    // checking it again.
    ASSERT_NE(info, nullptr);
  }

  // Loads `text` into a fresh recorder's field; returns the error, empty on success.
  std::string load(TestRecorder& target, const std::string& field, const std::string& text) {
    // An unknown field comes back as error text rather than a crash, so a misspelt name in a case
    // table fails with its reason.
    const engine::FieldInfo* f = info->field(field);
    if (!f) return "no field " + field;
    try {
      // Only DataError is turned into text. Malformed JSON in a test makes json::parse throw a
      // different type, which passes through and fails the test.
      f->load(target, json::parse(text), context);
    } catch (const engine::DataError& e) {
      return e.what();
    }
    return {};
  }

  GameObject* recorder_object = nullptr;
  GameObject* bare = nullptr;
  TestRecorder* first_recorder = nullptr;
  FakeContext context;
  const TypeInfo* info = nullptr;
};

TEST_F(RegistryTest, TypesAreFoundByNameAndByClassAndMadeByTheirFactory) {
  // Lookup by class and lookup by name must give the same TypeInfo pointer, not merely equal
  // contents.
  EXPECT_EQ(TypeRegistry::get().find(typeid(TestRecorder)), info);
  EXPECT_EQ(TypeRegistry::get().find("NoSuchType"), nullptr);
  const auto names = TypeRegistry::get().names();
  EXPECT_NE(std::find(names.begin(), names.end(), "TestMarker"), names.end());
  auto made = info->create();
  // The cast shows that the factory built the registered class and not just some Component. It is
  // fatal because the next check uses the result.
  ASSERT_NE(dynamic_cast<TestRecorder*>(made.get()), nullptr);
  EXPECT_FALSE(made->alive()) << "made, not attached";
  EXPECT_NE(info->field("offset"), nullptr);
  EXPECT_NE(info->method("ping"), nullptr);
  EXPECT_NE(info->routine("tick_frames"), nullptr);
  EXPECT_NE(info->static_field("total"), nullptr);
  EXPECT_EQ(info->field("nothing"), nullptr);
}

// One load and its outcome. The "error: " prefix is understood by the scalar test alone; the
// vector and reference tests keep separate error tables and put the bare message part in expected.
struct LoadCase {
  std::string field;
  std::string json_text;
  std::string expected;  // the field as text afterwards, or "error: <part of the message>"
};

TEST_F(RegistryTest, ScalarFieldsLoadFromJsonOrSayWhatTheyFound) {
  // An integer field takes a number written with a fraction if its value is whole, so -3.0 loads
  // as -3 while 3.5 is refused. A float field takes integers, but bools and numbers never stand in
  // for each other.
  const LoadCase cases[] = {
      {"count", "3", "3"},
      {"count", "-3.0", "-3"},
      {"count", "3.5", "error: expected an integer, found a number"},
      {"count", "\"3\"", "error: expected an integer, found text"},
      {"speed", "2", "2"},
      {"speed", "0.25", "0.25"},
      {"speed", "true", "error: expected a number, found a bool"},
      {"flag", "true", "true"},
      {"flag", "1", "error: expected true or false, found an integer"},
      {"label", "\"stop 3\"", "stop 3"},
      {"label", "null", "error: expected text, found null"},
  };
  for (const LoadCase& c : cases) {
    // A fresh recorder per case keeps a value loaded by one case from making a later one pass.
    TestRecorder target;
    const std::string error = load(target, c.field, c.json_text);
    const std::string where = c.field + " = " + c.json_text;
    if (c.expected.starts_with("error: ")) {
      // substr(7) drops the seven characters of "error: ", leaving the part to look for in the
      // message.
      EXPECT_NE(error.find(c.expected.substr(7)), std::string::npos) << where << ": " << error;
    } else {
      EXPECT_EQ(error, "") << where;
      EXPECT_EQ(info->field(c.field)->to_text(target), c.expected) << where;
    }
  }
}

TEST_F(RegistryTest, VectorsAndArraysLoadWholeOrNotAtAll) {
  TestRecorder target;
  EXPECT_EQ(load(target, "offset", "[1, 2.5, -3]"), "");
  EXPECT_EQ(target.offset, glm::vec3(1, 2.5f, -3));
  EXPECT_EQ(load(target, "numbers", "[4, 5, 6]"), "");
  EXPECT_EQ(target.numbers, (std::vector<int>{4, 5, 6}));

  // These run on the recorder loaded above, so its numbers field already holds 4, 5, 6 when the
  // bad arrays arrive.
  const LoadCase errors[] = {
      {"offset", "[1, 2]", "expected an array of 3 numbers, found an array"},
      {"offset", "[1, \"a\", 3]", "expected a number in the array, found text"},
      {"offset", "{}", "expected an array of 3 numbers, found an object"},
      {"numbers", "[1, 2, \"x\"]", "[2]: expected an integer, found text"},
      {"numbers", "7", "expected an array, found an integer"},
  };
  for (const LoadCase& c : errors) {
    EXPECT_NE(load(target, c.field, c.json_text).find(c.expected), std::string::npos)
        << c.field << " = " << c.json_text;
  }
  // In [1, 2, "x"] two good entries come before the bad one at index 2. Loading straight into the
  // field would leave 1 and 2 behind, so the codec has to finish the whole list before replacing
  // the old one.
  EXPECT_EQ(target.numbers, (std::vector<int>{4, 5, 6})) << "a failed array load changes nothing";
}

TEST_F(RegistryTest, ReferencesResolveObjectsAndComponentsById) {
  TestRecorder target;
  EXPECT_EQ(load(target, "target", "\"bare\""), "");
  EXPECT_EQ(target.target.get(), bare);
  // A null is a valid value that clears the reference. The field was set just before, so leaving
  // it untouched would fail here.
  EXPECT_EQ(load(target, "target", "null"), "");
  EXPECT_FALSE(target.target);

  EXPECT_EQ(load(target, "other", "\"rec\""), "");
  EXPECT_EQ(target.other.get(), first_recorder) << "the object's first component of the type";
  // The long form names the component type as well as the object, and here leads to the same
  // recorder as the plain id.
  EXPECT_EQ(load(target, "other", R"({"object": "rec", "component": "TestRecorder"})"), "");
  EXPECT_EQ(target.other.get(), first_recorder);
  // A null inside a list keeps its place as an empty reference, so the positions of the other
  // entries do not shift.
  EXPECT_EQ(load(target, "others", R"(["rec", null])"), "");
  ASSERT_EQ(target.others.size(), 2u);
  EXPECT_EQ(target.others[0].get(), first_recorder);
  EXPECT_FALSE(target.others[1]);

  // The object form can fail in different ways: the component is absent from the object, or it is
  // there but is not the field's type, as with TestMarker on 'rec'. List errors start with the
  // index of the bad entry.
  const LoadCase errors[] = {
      {"target", "\"ghost\"", "no object with id 'ghost'"},
      {"target", "7", "expected an object id, found an integer"},
      {"other", "\"bare\"", "object 'bare' has no TestRecorder component"},
      {"other", R"({"object": "bare", "component": "TestRecorder"})",
       "object 'bare' has no TestRecorder component"},
      {"other", R"({"object": "rec", "component": "TestMarker"})",
       "TestMarker on object 'rec' is not a TestRecorder"},
      {"other", R"({"object": "rec", "component": 3})", "expected a component type name"},
      {"other", R"({"object": "rec", "type": "TestRecorder"})", "unknown key 'type'"},
      {"others", R"(["rec", "ghost"])", "[1]: no object with id 'ghost'"},
  };
  for (const LoadCase& c : errors) {
    const std::string error = load(target, c.field, c.json_text);
    EXPECT_NE(error.find(c.expected), std::string::npos)
        << c.field << " = " << c.json_text << ": " << error;
  }
}

TEST_F(RegistryTest, ScalarFieldsReadAndWriteAsText) {
  struct TextCase {
    std::string field;
    std::string text;
    bool accepted;
    std::string after;
  };
  // Refused text must leave the field as it was: "12ab" is not read as 12 but leaves count at 0.
  // The flag field accepts "1" as text here, although the JSON integer 1 is refused for it.
  const TextCase cases[] = {
      {"count", "42", true, "42"},     {"count", "4.5", false, "0"},
      {"count", "", false, "0"},       {"count", "12ab", false, "0"},
      {"speed", "2.5", true, "2.5"},   {"speed", "fast", false, "0"},
      {"flag", "true", true, "true"},  {"flag", "1", true, "true"},
      {"flag", "yes", false, "false"}, {"label", "a b", true, "a b"},
  };
  for (const TextCase& c : cases) {
    TestRecorder target;
    target.label = "";
    const engine::FieldInfo* f = info->field(c.field);
    EXPECT_EQ(f->from_text(target, c.text), c.accepted) << c.field << " <- '" << c.text << "'";
    EXPECT_EQ(f->to_text(target), c.after) << c.field << " <- '" << c.text << "'";
  }
  TestRecorder target;
  // An empty optional tells a field with no text form apart from a text field that happens to be
  // empty.
  EXPECT_EQ(info->field("offset")->to_text(target), std::nullopt) << "not a scalar";
  EXPECT_FALSE(info->field("offset")->from_text(target, "1"));
}

// A call by name with at most one argument; an empty MethodArg, written {}, stands for a call
// without one.
struct CallCase {
  std::string method;
  MethodArg arg;
  std::string error;  // part of the error, empty when the call goes through
};

TEST_F(RegistryTest, MethodsAreCalledByNameWithTheirArgumentConverted) {
  // Text converts to the parameter's type when it parses fully, and an int widens to a float.
  // Nothing is narrowed or guessed: 2.5 is not cut to an int, 3 is not a bool, and 4 does not
  // become text.
  const CallCase cases[] = {
      {"ping", {}, ""},
      {"add", 5, ""},
      {"add", std::string("7"), ""},
      {"add", 2.5f, "TestRecorder.add takes an int"},
      {"add", std::string("seven"), "takes an int"},
      {"scale_speed", 2, ""},
      {"set_flag", std::string("true"), ""},
      {"set_flag", 3, "TestRecorder.set_flag takes a bool"},
      {"rename", std::string("bob"), ""},
      {"rename", 4, "takes text"},
      {"nope", {}, "TestRecorder has no method nope"},
  };
  // The cases share one recorder and run in order, so the checks after the loop see their summed
  // effect: count goes 0, 5, 12 and speed goes from 1.5 to 3. A refused call that still changed
  // something would show up there.
  TestRecorder& r = *first_recorder;
  r.speed = 1.5f;
  for (const CallCase& c : cases) {
    const std::string error = engine::call_method(r, c.method, c.arg);
    if (c.error.empty()) {
      EXPECT_EQ(error, "") << c.method;
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << c.method << ": " << error;
    }
  }
  // The object has a second recorder, so this also shows that the call went to the given component
  // alone.
  EXPECT_EQ(TestRecorder::labels_of("ping"), std::vector<std::string>{"first"});
  EXPECT_EQ(r.count, 12);
  EXPECT_FLOAT_EQ(r.speed, 3.0f);
  EXPECT_TRUE(r.flag);
  EXPECT_EQ(r.label, "bob");

  // A bare Component has no TypeInfo to search, so the error concerns its type and not the method
  // name.
  engine::Component plain;
  EXPECT_EQ(engine::call_method(plain, "ping"), "component type is not registered");
}

TEST_F(RegistryTest, ClassLevelFieldsReadAsText) {
  const engine::StaticFieldInfo* total = info->static_field("total");
  // No instance is passed: the text goes to the static member itself, which the next line reads
  // directly.
  EXPECT_TRUE(total->from_text("9"));
  EXPECT_EQ(TestRecorder::total, 9);
  EXPECT_EQ(total->to_text(), "9");
  EXPECT_FALSE(total->from_text("nine"));

  const engine::StaticFieldInfo* instance = info->static_field("instance");
  EXPECT_EQ(instance->to_text(), "null");
  // The test keeps its own shared_ptr, so the recorder is still in memory after its scene is
  // replaced. The field must therefore report "destroyed" from the component's state and not from
  // its memory being freed.
  auto held = std::make_shared<TestRecorder>();
  held->register_instance = true;
  scene().create_object("Holder").attach(held);
  EXPECT_EQ(instance->to_text(), "alive");
  game().replace_scene(std::make_unique<engine::Scene>("Next", 1));
  EXPECT_EQ(instance->to_text(), "destroyed");
}

}  // namespace
}  // namespace busway_test
