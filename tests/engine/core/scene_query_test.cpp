// Finding objects and components in a scene, and the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <type_traits>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "tests/engine/core/test_recorder.h"

namespace busway_test {
namespace {

using engine::GameObject;

// Root holds Child and Hidden, and the inactive Hidden holds a second Child. An active and an
// inactive object thus share one name and one tag, which shows for each query whether it skips
// inactive ones.
class SceneQueryTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root = &scene().create_object("Root");
    child = &scene().create_object("Child", root);
    hidden = &scene().create_object("Hidden", root);
    under_hidden = &scene().create_object("Child", hidden);
    // Switched off before the recorders are added. The lower Child keeps its own flag on and is
    // inactive through its parent alone.
    hidden->set_active(false);
    child->tag = "Player";
    under_hidden->tag = "Player";
    add_recorder(*root, "root");
    add_recorder(*child, "child");
    add_recorder(*child, "child_off", false);
    add_recorder(*under_hidden, "hidden_child");
    child->add_component<TestMarker>();
  }
  GameObject* root = nullptr;
  GameObject* child = nullptr;
  GameObject* hidden = nullptr;
  GameObject* under_hidden = nullptr;
};

std::vector<std::string> labels(const std::vector<TestRecorder*>& recorders) {
  std::vector<std::string> out;
  for (const TestRecorder* r : recorders) out.push_back(r->label);
  return out;
}

TEST_F(SceneQueryTest, FindLooksAtActiveObjectsByNameOrPathFromARoot) {
  // A bare name matches at any depth, while a path is followed step by step from a root. Looking
  // up Root/Hidden/Child with find() fails because an inactive parent makes the object inactive,
  // and find_any() ignores that.
  EXPECT_EQ(scene().find("Child"), child);
  EXPECT_EQ(scene().find("Root/Child"), child);
  EXPECT_EQ(scene().find("Root/Hidden"), nullptr);
  EXPECT_EQ(scene().find("Root/Hidden/Child"), nullptr);
  EXPECT_EQ(scene().find("Child/Nothing"), nullptr);
  EXPECT_EQ(scene().find_any("Root/Hidden/Child"), under_hidden);
  EXPECT_EQ(scene().find_any("Hidden"), hidden);
  EXPECT_EQ(scene().find_all_named("Child"), (std::vector<GameObject*>{child, under_hidden}));
  EXPECT_EQ(scene().roots(), std::vector<GameObject*>{root});
}

TEST_F(SceneQueryTest, TagsMatchActiveObjectsOnly) {
  EXPECT_EQ(scene().find_with_tag("Player"), child);
  EXPECT_EQ(scene().find_all_with_tag("Player"), std::vector<GameObject*>{child});
  // Showing the parent is enough to bring the tagged child into the results, since its own flag
  // was on.
  hidden->set_active(true);
  EXPECT_EQ(scene().find_all_with_tag("Player"), (std::vector<GameObject*>{child, under_hidden}));
  // An object whose tag was not set answers to Untagged, and root is the first of those.
  EXPECT_EQ(scene().find_with_tag("Untagged"), root);
}

TEST_F(SceneQueryTest, ComponentQueriesSkipInactiveAndDisabledUnlessAsked) {
  EXPECT_EQ(labels(scene().find_components<TestRecorder>()),
            (std::vector<std::string>{"root", "child"}));
  EXPECT_EQ(labels(scene().find_components<TestRecorder>(true)),
            (std::vector<std::string>{"root", "child", "child_off", "hidden_child"}));
  // Unlike the scene-wide query, this one returns disabled components by default and leaves out
  // just those on inactive objects. That is why child_off appears here and not in the first list.
  EXPECT_EQ(labels(root->get_components_in_children<TestRecorder>()),
            (std::vector<std::string>{"root", "child", "child_off"}));
  EXPECT_EQ(labels(root->get_components_in_children<TestRecorder>(true)),
            (std::vector<std::string>{"root", "child", "child_off", "hidden_child"}));
  // The search begins at the object itself and climbs. The marker sits on a sibling of Hidden, off
  // that path. Below, child finds its own recorder first, while hidden has none and gets the
  // root's.
  EXPECT_EQ(under_hidden->get_component_in_parent<TestMarker>(), nullptr);
  EXPECT_EQ(child->get_component_in_parent<TestRecorder>()->label, "child");
  EXPECT_EQ(hidden->get_component_in_parent<TestRecorder>()->label, "root");
}

TEST_F(SceneQueryTest, QueryForABaseClassFindsEveryKindInCreationOrder) {
  add_recorder(*root, "late");  // a recorder made after the marker
  auto names = [this] {
    std::vector<std::string> out;
    for (const engine::Component* c : scene().find_components<engine::Component>(true)) {
      // Recorders are told apart by label and other kinds by type name, so one list can show the
      // order across classes.
      const auto* r = dynamic_cast<const TestRecorder*>(c);
      out.push_back(r ? r->label : std::string(c->type_name()));
    }
    return out;
  };
  // The order is that in which components were made, not that of the objects: late sits on the
  // first object but comes last.
  EXPECT_EQ(names(), (std::vector<std::string>{"root", "child", "child_off", "hidden_child",
                                               "TestMarker", "late"}));
  EXPECT_EQ(scene().find_components<TestMarker>(true).size(), 1u);

  // A component that comes later is found by the next question, at its place.
  root->add_component<TestMarker>();
  EXPECT_EQ(names(), (std::vector<std::string>{"root", "child", "child_off", "hidden_child",
                                               "TestMarker", "late", "TestMarker"}));
  EXPECT_EQ(scene().find_components<TestMarker>(true).size(), 2u);
}

TEST_F(SceneQueryTest, ComponentsAreFoundByTheirRegisteredName) {
  EXPECT_EQ(child->get_component("TestMarker"), child->get_component<TestMarker>());
  EXPECT_EQ(child->get_component("TestRecorder"), child->get_component<TestRecorder>());
  EXPECT_EQ(child->get_component("Nothing"), nullptr);
  EXPECT_EQ(child->get_component<TestMarker>()->type_name(), "TestMarker");
}

// Whatever a gather below an object could see moves the version of that object and of every
// object above it, and a version once left never comes back; so a list gathered at a version
// stays right while the version reads the same.
TEST_F(SceneQueryTest, SubtreeVersionMovesWithEveryChangeAGatherBelowCouldSee) {
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  // The steps run in this order on one tree and build on each other. Moving an object off to the
  // root is the case where root must notice something that is no longer below it.
  const std::vector<Change> changes = {
      {"component added deep down", [&] { under_hidden->add_component<TestMarker>(); }},
      {"component removed",
       [&] {
         // Destroying is queued until the end of the frame, so a frame has to run before the
         // version can be compared.
         engine::destroy(child->get_component<TestMarker>());
         game().frame(1.0 / 60.0);
       }},
      {"child made", [&] { scene().create_object("New", child); }},
      {"child moved to another parent",
       [&] { under_hidden->transform().set_parent(&child->transform()); }},
      {"child moved off to the root", [&] { under_hidden->transform().set_parent(nullptr); }},
      {"object shown", [&] { hidden->set_active(true); }},
      {"object hidden", [&] { hidden->set_active(false); }},
      {"object destroyed",
       [&] {
         engine::destroy(hidden);
         game().frame(1.0 / 60.0);
       }},
  };
  std::vector<unsigned long long> seen{root->subtree_version()};
  for (const Change& change : changes) {
    const unsigned long long before = root->subtree_version();
    change.make();
    EXPECT_NE(root->subtree_version(), before) << change.what;
    // Showing an object and hiding it again restores an earlier state, yet the version must be a
    // new one. Otherwise a list gathered before both changes could not be told from a current one.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), root->subtree_version()), 0) << change.what;
    seen.push_back(root->subtree_version());
  }
  // A change to one branch leaves what was gathered below another alone.
  const unsigned long long child_version = child->subtree_version();
  // The new object is a sibling of child, so root's version moves and child's does not.
  scene().create_object("Elsewhere", root);
  EXPECT_EQ(child->subtree_version(), child_version);
  EXPECT_NE(root->subtree_version(), seen.back());
}

// More classes than answers are kept, about half of them below a common base: answers are
// pushed out.
class Wheeled : public engine::Component {};
// Which of them are below the base is mixed up, so that classes sharing a place among the kept
// answers mostly differ.
constexpr bool wheeled(unsigned n) {
  // The product is unsigned and wraps, which is well defined, and bit 13 of it decides. For n = 0
  // that bit is 0 and the class is a plain component. For n = 1 it is 1 and the class derives from
  // Wheeled.
  return ((n * 0x9E3779B9u) >> 13) & 1u;
}
// Each N is a class of its own, with its base picked at compile time.
template <int N>
class Numbered : public std::conditional_t<wheeled(N), Wheeled, engine::Component> {};

// The pack expands to one make_shared call per number, each converted to a pointer to the common
// base.
template <int... N>
std::vector<std::shared_ptr<engine::Component>> numbered(std::integer_sequence<int, N...>) {
  return {std::make_shared<Numbered<N>>()...};
}

TEST(ComponentCast, ABaseClassIsToldAsDynamicCastTellsItOverManyClasses) {
  // Numbers 0 to 159 give 160 classes, and Wheeled itself is added as the case where the object's
  // class is exactly the one asked for.
  std::vector<std::shared_ptr<engine::Component>> all =
      numbered(std::make_integer_sequence<int, 160>());
  all.push_back(std::make_shared<Wheeled>());
  // Later rounds ask the same questions again in reversed order, so kept answers are met in a
  // different sequence. The result of dynamic_cast is the reference each time.
  for (int round = 0; round < 3; ++round) {
    for (const auto& c : all) {
      EXPECT_EQ(engine::component_cast<Wheeled>(c.get()), dynamic_cast<Wheeled*>(c.get()));
      EXPECT_EQ(engine::component_cast<engine::Component>(c.get()), c.get());
    }
    std::reverse(all.begin(), all.end());
  }
  EXPECT_EQ(engine::component_cast<Wheeled>(static_cast<engine::Component*>(nullptr)), nullptr);
}

TEST(LogTest, GameLinesAreKeptAndBothKindsReachTheLogFile) {
  // The process id keeps test processes that run at the same time from writing to one file.
  const auto file = std::filesystem::temp_directory_path() /
                    ("busway_log_test_" + std::to_string(::getpid()) + ".log");
  // The whole text of the file is compared below, so leftovers from an earlier run must not be
  // there.
  std::filesystem::remove(file);
  engine::set_log_to_stderr(false);
  engine::set_log_file(file);
  // The count covers the whole process, including lines of tests that ran before, so the checks
  // are relative to it.
  const size_t before = engine::logged_count();
  engine::log_line("win game");
  engine::warn("something odd");
  engine::set_log_to_stderr(true);

  ASSERT_EQ(engine::logged_count(), before + 1) << "warnings are not game lines";
  EXPECT_EQ(engine::logged_since(before), std::vector<std::string>{"win game"});
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "win game\nwarning: something odd\n");
  std::filesystem::remove(file);
}

// A long session keeps only the newest lines, still numbered from the first, so a reader
// that remembers where it stopped finds what came after and nothing it already saw.
TEST(LogTest, OnlyTheNewestLinesAreKeptAndTheyKeepTheirNumbers) {
  engine::set_log_to_stderr(false);
  const size_t start = engine::logged_count();
  for (size_t i = 0; i < engine::kKeptLogLines + 5; ++i)
    engine::log_line("line " + std::to_string(i));
  engine::log_line("win game");
  engine::set_log_to_stderr(true);

  EXPECT_EQ(engine::logged_count(), start + engine::kKeptLogLines + 6);
  // Asking from a number that has already dropped out is allowed and returns what is still kept.
  const auto kept = engine::logged_since(start);
  ASSERT_EQ(kept.size(), engine::kKeptLogLines);
  EXPECT_EQ(kept.front(), "line 6");
  EXPECT_EQ(kept.back(), "win game");
  EXPECT_EQ(engine::find_logged("win game", start), start + engine::kKeptLogLines + 5);
  EXPECT_EQ(engine::find_logged("line 3", start), std::nullopt) << "no longer kept";
  // The count is one past the newest line's number, so a search from there has nothing to look at.
  EXPECT_EQ(engine::find_logged("win game", engine::logged_count()), std::nullopt)
      << "already seen";
  EXPECT_TRUE(engine::logged_since(engine::logged_count()).empty());
}

}  // namespace
}  // namespace busway_test
