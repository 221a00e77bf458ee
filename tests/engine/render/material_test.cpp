/*
 * Checks materials as objects, as scene data, as library entries and as used by mesh renderers. A
 * codec turns a name into the library's shared material and an inline description into a new one,
 * and reports bad data as a DataError. A renderer is given shared materials and makes its own copy
 * when asked for one to change. The libraries and the engine are shared by all tests here, so
 * tests that add to them clear or reset them afterwards.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/frame/engine.h"
#include "engine/render/mesh_renderer.h"

namespace engine {
namespace {

// Material data names no scene objects, so a codec that asked for one would end in an error.
struct NoObjects : LoadContext {
  GameObject& object(std::string_view id) override { fail("no object " + std::string(id)); }
};

// Runs one JSON value through the same field codec that a component's material field uses. A
// DataError passes through to the caller.
std::shared_ptr<Material> load_material(const nlohmann::json& j) {
  std::shared_ptr<Material> m;
  NoObjects ctx;
  FieldCodec<std::shared_ptr<Material>>::load(m, j, ctx);
  return m;
}

TEST(Material, TextureOffsetAndScaleAreKeptPerProperty) {
  Material m("bus");
  // A property that was never set reads as offset 0 and scale 1, which leaves texture coordinates
  // unchanged.
  EXPECT_EQ(m.texture_offset(kMainTex), glm::vec2(0.0f));
  EXPECT_EQ(m.texture_scale(kMainTex), glm::vec2(1.0f));
  m.set_texture_offset(kMainTex, {0.25f, -0.5f});
  m.set_texture_scale("_DetailTex", {4.0f, 2.0f});
  EXPECT_EQ(m.texture_offset(kMainTex), glm::vec2(0.25f, -0.5f));
  // The scale was set on _DetailTex, so the main texture's scale must still be the default.
  EXPECT_EQ(m.texture_scale(kMainTex), glm::vec2(1.0f));
  EXPECT_EQ(m.texture_offset("_DetailTex"), glm::vec2(0.0f));
  EXPECT_EQ(m.texture_scale("_DetailTex"), glm::vec2(4.0f, 2.0f));
}

TEST(Material, MainTextureIsTheMainTexProperty) {
  Material m("bus");
  EXPECT_EQ(m.main_texture(), nullptr);
  auto paint = TextureLibrary::get().require("paint_stripe");
  m.set_texture(kMainTex, paint);
  EXPECT_EQ(m.main_texture(), paint);
  // Asking for a property that was never set gives null and no error.
  EXPECT_EQ(m.texture("_Other"), nullptr);
}

TEST(Material, ShaderNamesDecideHowItDraws) {
  Material m("glass", kShaderTransparent);
  EXPECT_TRUE(m.transparent());
  EXPECT_TRUE(m.lit());
  // Both answers follow the current shader, so switching it must change them on an existing
  // material.
  m.set_shader(kShaderUnlitColor);
  EXPECT_FALSE(m.transparent());
  EXPECT_FALSE(m.lit());
  m.set_shader("Custom/Nonexistent");  // draws as diffuse rather than failing in play
  EXPECT_EQ(m.shader(), kShaderDiffuse);
  EXPECT_EQ(m.shader_kind(), ShaderKind::diffuse);
}

TEST(Material, CopyHasItsOwnIdentityAndSettings) {
  Material a("road");
  a.set_texture_offset(kMainTex, {0.5f, 0.0f});
  Material b(a);
  // Copying gives a new id, so anything keyed by id treats the copy as a separate material.
  EXPECT_NE(a.id(), b.id());
  b.set_texture_offset(kMainTex, {0.0f, 1.0f});
  EXPECT_EQ(a.texture_offset(kMainTex), glm::vec2(0.5f, 0.0f));
}

// The renderer trusts the version to tell it a material's shader or textures changed, so any
// change must raise it; setting what it already has (as a script may each frame) must not.
TEST(Material, VersionRisesWhenTheShaderOrATextureChangesOnly) {
  auto paint = TextureLibrary::get().require("paint_stripe");
  auto brick = TextureLibrary::get().require("brick");
  // One change to a prepared material, and whether its version must move. The setters are given
  // both new values and the ones set up in the loop below.
  struct Case {
    const char* what;
    std::function<void(Material&)> change;
    bool rises;
  };
  const std::vector<Case> cases = {
      {"another texture", [&](Material& m) { m.set_main_texture(brick); }, true},
      {"the same texture", [&](Material& m) { m.set_main_texture(paint); }, false},
      {"another offset",
       [](Material& m) {
         m.set_texture_offset(kMainTex, {0, 0.5f});
       },
       true},
      {"the same offset",
       [](Material& m) {
         m.set_texture_offset(kMainTex, {0.25f, 0});
       },
       false},
      {"another scale",
       [](Material& m) {
         m.set_texture_scale(kMainTex, {2, 1});
       },
       true},
      {"the same scale",
       [](Material& m) {
         m.set_texture_scale(kMainTex, {4, 4});
       },
       false},
      {"another property", [&](Material& m) { m.set_texture("_DetailTex", brick); }, true},
      {"a shader", [](Material& m) { m.set_shader(kShaderUnlitTexture); }, true},
      {"the colour",
       [](Material& m) {
         // The colour is assigned directly and does not move the version, so code that caches by
         // version has to read the colour separately.
         m.color = {1, 0, 0, 1};
       },
       false},
  };
  for (const Case& c : cases) {
    Material m("sign");
    m.set_main_texture(paint);
    m.set_texture_offset(kMainTex, {0.25f, 0});
    m.set_texture_scale(kMainTex, {4, 4});
    // Taken after the setup, whose own setters may raise the version too.
    const std::uint64_t before = m.version();
    c.change(m);
    EXPECT_EQ(m.version() != before, c.rises) << c.what;
  }
}

TEST(MaterialCodec, NameGivesTheSharedLibraryMaterial) {
  auto m = load_material("asphalt");
  // Compares pointers: naming a library material must hand out the shared instance, so a change to
  // it is seen by all who use it.
  EXPECT_EQ(m, MaterialLibrary::get().require("asphalt"));
  ASSERT_NE(m->main_texture(), nullptr);
  EXPECT_EQ(m->main_texture()->name(), "asphalt");
}

TEST(MaterialCodec, InlineDescriptionMakesANewMaterial) {
  auto m = load_material({{"shader", "Transparent/Diffuse"},
                          {"color", {1, 0, 0, 0.5}},
                          {"texture", "brick"},
                          {"tiling", {4, 2}},
                          {"offset", {0, 0.5}}});
  EXPECT_TRUE(m->transparent());
  EXPECT_EQ(m->color, glm::vec4(1, 0, 0, 0.5f));
  // The texture inside an inline description is still the shared one from the library; it is the
  // material around it that is new.
  EXPECT_EQ(m->main_texture(), TextureLibrary::get().require("brick"));
  EXPECT_EQ(m->texture_scale(kMainTex), glm::vec2(4, 2));
  EXPECT_EQ(m->texture_offset(kMainTex), glm::vec2(0, 0.5f));
  // Two equal descriptions give two materials, unlike mesh descriptions, which share. One user can
  // then change its material without touching the other's.
  EXPECT_NE(load_material({{"texture", "brick"}}), load_material({{"texture", "brick"}}));
}

TEST(MaterialCodec, BadDataIsADataErrorNamingTheProblem) {
  const std::pair<nlohmann::json, std::string> cases[] = {
      {"no_such_material", "unknown material 'no_such_material'"},
      {{{"texture", "no_such_texture"}}, "unknown texture 'no_such_texture'"},
      {{{"shader", "Fancy/Water"}}, "unknown shader 'Fancy/Water'"},
      {{{"colour", {1, 1, 1, 1}}}, "unknown material key 'colour'"},
      {{{"color", {1, 1, 1}}}, "color: expected an array of 4 numbers"},
      {42, "expected a material name or description"},
  };
  for (const auto& [j, message] : cases) {
    try {
      load_material(j);
      // ADD_FAILURE records the failure without throwing, so the handler below does not swallow it
      // and the remaining cases still run.
      ADD_FAILURE() << "accepted " << j.dump();
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

TEST(MaterialCodec, ListsLoadEveryEntryAndNameTheBadIndex) {
  std::vector<std::shared_ptr<Material>> list;
  NoObjects ctx;
  // A list may mix library names and inline descriptions; entries are told apart one by one.
  FieldCodec<std::vector<std::shared_ptr<Material>>>::load(
      list, {"grass", {{"color", {0, 0, 1, 1}}}}, ctx);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->name, "grass");
  EXPECT_EQ(list[1]->color, glm::vec4(0, 0, 1, 1));
  EXPECT_THROW(
      FieldCodec<std::vector<std::shared_ptr<Material>>>::load(list, {"grass", "nope"}, ctx),
      DataError);
}

TEST(MaterialLibrary, LoadsNamedDescriptionsAndReportsTheBadOne) {
  MaterialLibrary& lib = MaterialLibrary::get();
  // The top-level keys are material names, and each value has the same form as an inline
  // description.
  lib.load_json({{"test_lot", {{"texture", "checker"}, {"tiling", {8, 8}}}}});
  auto lot = lib.require("test_lot");
  EXPECT_EQ(lot->name, "test_lot");
  EXPECT_EQ(lot->texture_scale(kMainTex), glm::vec2(8, 8));
  try {
    lib.load_json({{"test_broken", {{"texture", 3}}}});
    ADD_FAILURE();
  } catch (const DataError& e) {
    // The error must name the entry, since one file of materials can hold many and "texture" alone
    // would not locate the mistake.
    EXPECT_NE(std::string(e.what()).find("material 'test_broken'"), std::string::npos) << e.what();
  }
  // Removes this test's entry from the shared library. The built-in "default" must still be found
  // after a clear.
  lib.clear();
  EXPECT_EQ(lib.find("test_lot"), nullptr);
  EXPECT_NE(lib.find("default"), nullptr);
}

TEST(TextureCodec, UnknownNameIsADataError) {
  std::shared_ptr<Texture> t;
  NoObjects ctx;
  FieldCodec<std::shared_ptr<Texture>>::load(t, "sand", ctx);
  EXPECT_EQ(t->name(), "sand");
  EXPECT_THROW(FieldCodec<std::shared_ptr<Texture>>::load(t, "lava", ctx), DataError);
  // A null is accepted and empties the field; t held "sand" before, so doing nothing would fail
  // the next check.
  FieldCodec<std::shared_ptr<Texture>>::load(t, nullptr, ctx);
  EXPECT_EQ(t, nullptr);
}

TEST(MeshRenderer, MaterialIsMadeItsOwnSoOthersKeepTheShared) {
  Engine::reset();
  auto shared = std::make_shared<Material>("paint");
  auto& a = Engine::get().scene().create_object("bus_a").add_component<MeshRenderer>();
  auto& b = Engine::get().scene().create_object("bus_b").add_component<MeshRenderer>();
  a.materials = {shared};
  b.materials = {shared};
  // Asking for material() is what makes the copy; shared_material() hands back the given one
  // without copying. That is why the red set on own reaches neither the shared paint nor bus_b.
  auto own = a.material();
  own->color = {1, 0, 0, 1};
  EXPECT_EQ(a.material(), own);  // the same copy on every call
  EXPECT_EQ(b.shared_material(), shared);
  EXPECT_EQ(shared->color, glm::vec4(1.0f));
  a.set_material(shared);
  // The test still holds own, so its address cannot be reused by the new copy and the pointer
  // comparison is reliable.
  EXPECT_NE(a.material(), own);  // replacing the material makes a fresh copy of the new one
  Engine::reset();
}

// The renderer draws from the switched-on list, so it must hold exactly the renderers the scene
// finds active and enabled, in the order they were made, through every way of switching.
TEST(MeshRenderer, SwitchedOnListIsWhatTheSceneFindsActiveInTheOrderMade) {
  Engine::reset();
  Scene& scene = Engine::get().scene();
  GameObject& block = scene.create_object("block");
  auto& roof = scene.create_object("roof", &block).add_component<MeshRenderer>();
  auto& walls = scene.create_object("walls", &block).add_component<MeshRenderer>();
  auto& door = scene.create_object("door", &block).add_component<MeshRenderer>();
  auto& lamp = scene.create_object("lamp").add_component<MeshRenderer>();
  // The switched-on list is not tied to one scene, so it is narrowed to renderers whose object
  // belongs to the scene under test.
  auto in_scene = [&] {
    std::vector<MeshRenderer*> listed;
    for (MeshRenderer* r : MeshRenderer::switched_on())
      if (r->game_object() && &r->game_object()->scene() == &scene) listed.push_back(r);
    return listed;
  };
  // The steps build on one another and must run in this order. Enabling walls while the block is
  // hidden lists nothing yet; showing the block then puts walls back between roof and door, its
  // place by creation, and not at the end where it was last switched on.
  const struct {
    const char* step;
    std::function<void()> act;
    std::vector<MeshRenderer*> want;
  } steps[] = {
      {"made", [] {}, {&roof, &walls, &door, &lamp}},
      {"walls switched off", [&] { walls.set_enabled(false); }, {&roof, &door, &lamp}},
      {"block hidden", [&] { block.set_active(false); }, {&lamp}},
      {"walls on while hidden", [&] { walls.set_enabled(true); }, {&lamp}},
      {"block shown", [&] { block.set_active(true); }, {&roof, &walls, &door, &lamp}},
      {"door destroyed",
       [&] {
         // Destruction waits for the flush, so without the flush the list could still hold the
         // door when it is compared.
         destroy(door.game_object());
         scene.flush_destroyed();
       },
       {&roof, &walls, &lamp}},
  };
  for (const auto& s : steps) {
    s.act();
    EXPECT_EQ(in_scene(), s.want) << s.step;
    // The second comparison ties the list to the scene's own search, so the two cannot drift apart
    // even if the expected lists above are edited.
    EXPECT_EQ(in_scene(), scene.find_components<MeshRenderer>()) << s.step;
  }
  Engine::reset();
  // The scene holding lamp is gone, so only its old address is compared and nothing is read
  // through it.
  for (MeshRenderer* r : MeshRenderer::switched_on())
    EXPECT_NE(r, &lamp) << "a renderer of a scene that is gone";
}

}  // namespace
}  // namespace engine
