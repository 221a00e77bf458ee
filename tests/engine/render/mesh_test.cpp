/*
 * Checks the mesh builders by geometry and the mesh library by which descriptions share a mesh.
 * The helpers read triangles straight from the index list and test that a surface is closed, faces
 * outwards and fills the expected box; the shape tests combine them. The road tests work out
 * widths and texture coordinates by hand. The library tests then cover names, equal descriptions
 * and the errors for bad ones.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <tuple>

namespace engine {
namespace {

// The cross product points to the side the winding faces, and its length is twice the area. t is
// the position of the triangle's first index, so it goes up in threes; it is not the triangle's
// number.
glm::vec3 face_cross(const Mesh& m, size_t t) {
  const glm::vec3 a = m.vertices[m.indices[t]].position;
  const glm::vec3 b = m.vertices[m.indices[t + 1]].position;
  const glm::vec3 c = m.vertices[m.indices[t + 2]].position;
  return glm::cross(b - a, c - a);
}

// Welds vertices by position so seams (UV and normal splits) do not count as holes.
using Key = std::tuple<long, long, long>;
Key weld(glm::vec3 p) {
  return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// The poles of a sphere are rings of points in one place; their triangles have no area.
bool degenerate(const Mesh& m, size_t t) {
  // Compares places and not indices, because the points of a pole are separate vertices that share
  // one position.
  const Key a = weld(m.vertices[m.indices[t]].position);
  const Key b = weld(m.vertices[m.indices[t + 1]].position);
  const Key c = weld(m.vertices[m.indices[t + 2]].position);
  return a == b || b == c || a == c;
}

// Closed and consistently wound: every directed edge is matched by exactly one
// edge the other way round.
void expect_closed(const Mesh& m) {
  // Counts edges by direction, from corner to corner. Two neighbours with the same winding run
  // along their shared edge in opposite directions, so a flipped triangle shows as an edge used
  // twice the same way and a hole as one with no way back.
  std::map<std::pair<Key, Key>, int> edges;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    if (degenerate(m, t)) continue;
    for (int e = 0; e < 3; ++e) {
      const Key a = weld(m.vertices[m.indices[t + e]].position);
      // The modulo closes the triangle: for e = 2 the edge runs from the third corner back to the
      // first.
      const Key b = weld(m.vertices[m.indices[t + (e + 1) % 3]].position);
      ++edges[{a, b}];
    }
  }
  for (const auto& [edge, count] : edges) {
    EXPECT_EQ(count, 1) << m.name << ": an edge is used twice the same way";
    auto back = edges.find({edge.second, edge.first});
    EXPECT_TRUE(back != edges.end() && back->second == 1) << m.name << ": an open edge";
  }
}

// Each triangle faces the way its vertex normals say, and normals have unit length.
void expect_outward(const Mesh& m) {
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    // A triangle without area has a zero cross product, and normalizing that gives NaN, which
    // would fail the comparison below.
    if (degenerate(m, t)) continue;
    const glm::vec3 n = face_cross(m, t);
    for (int k = 0; k < 3; ++k) {
      const glm::vec3 vn = m.vertices[m.indices[t + k]].normal;
      EXPECT_NEAR(glm::length(vn), 1.0f, 1e-4f) << m.name;
      // The limit of 0.2 allows about 78 degrees between face and vertex normal, since smooth
      // normals on a coarse curved shape lean away from the flat face. A triangle wound the wrong
      // way gives a negative value.
      EXPECT_GT(glm::dot(glm::normalize(n), vn), 0.2f) << m.name << " triangle " << t / 3;
    }
  }
}

void expect_bounds(const Mesh& m, glm::vec3 min, glm::vec3 max) {
  const Bounds b = m.bounds();
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(b.min[i], min[i], 1e-4f) << m.name << " axis " << i;
    EXPECT_NEAR(b.max[i], max[i], 1e-4f) << m.name << " axis " << i;
  }
}

TEST(MeshBuilders, BoxIsClosedWithFlatOutwardNormals) {
  const Mesh m = mesh::box({2, 1, 4});
  EXPECT_EQ(m.triangle_count(), 12);
  expect_closed(m);
  // Sizes are full extents centred on the origin, so a box of 2 by 1 by 4 reaches 1, 0.5 and 2
  // each way.
  expect_bounds(m, {-1, -0.5f, -2}, {1, 0.5f, 2});
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const glm::vec3 n = glm::normalize(face_cross(m, t));
    const Vertex& v = m.vertices[m.indices[t]];
    EXPECT_NEAR(glm::distance(n, v.normal), 0.0f, 1e-5f);
    // The face lies on the side its normal points to.
    EXPECT_NEAR(glm::dot(v.position, n), glm::dot(glm::vec3(1, 0.5f, 2), glm::abs(n)), 1e-5f);
  }
}

TEST(MeshBuilders, SolidShapesAreClosedAndFaceOutwards) {
  struct Case {
    Mesh mesh;
    glm::vec3 min, max;
  };
  // The last argument of each round shape is a multiple of four. A regular ring with a point on
  // one axis then has points on both ends of both axes, so the bounds reach the full radius
  // exactly. The cone stands on y = 0, while the others are centred.
  const Case cases[] = {
      {mesh::box(), glm::vec3(-0.5f), glm::vec3(0.5f)},
      {mesh::cylinder(0.5f, 2.0f, 16), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {mesh::sphere(1.0f, 10, 16), glm::vec3(-1), glm::vec3(1)},
      {mesh::capsule(0.5f, 3.0f, 16), {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
      {mesh::cone(1.0f, 2.0f, 12), {-1, 0, -1}, {1, 2, 1}},
      {mesh::wheel(0.6f, 0.4f, 16), {-0.2f, -0.6f, -0.6f}, {0.2f, 0.6f, 0.6f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mesh.name);
    expect_closed(c.mesh);
    expect_outward(c.mesh);
    expect_bounds(c.mesh, c.min, c.max);
  }
}

TEST(MeshBuilders, PlaneFacesUp) {
  const Mesh m = mesh::plane({4, 6}, 3);
  // Three cells along each side make 9 squares of two triangles, hence 18. A plane is open at its
  // rim, so it is not tested for being closed.
  EXPECT_EQ(m.triangle_count(), 18);
  expect_outward(m);
  expect_bounds(m, {-2, 0, -3}, {2, 0, 3});
  for (size_t t = 0; t < m.indices.size(); t += 3) EXPECT_GT(face_cross(m, t).y, 0.0f);
}

TEST(MeshBuilders, AppendPlacesAndKeepsMirroredPartsFacingOut) {
  Mesh m;
  m.append(mesh::box(), glm::translate(glm::mat4(1.0f), glm::vec3(5, 0, 0)));
  // Scaling by -1 on one axis mirrors the box and reverses the sense of its triangles. append has
  // to turn the winding round again, or expect_outward would find face and normal opposed.
  m.append(mesh::box(), glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)));
  EXPECT_EQ(m.triangle_count(), 24);
  expect_outward(m);
  // The moved box spans 4.5 to 5.5 on X and the mirrored one -0.5 to 0.5, so together they run
  // from -0.5 to 5.5.
  expect_bounds(m, glm::vec3(-0.5f), {5.5f, 0.5f, 0.5f});
}

TEST(RoadStrip, FollowsThePolylineWithItsWidth) {
  const std::vector<glm::vec3> points = {{0, 0, 0}, {0, 0, 10}, {10, 0, 20}, {10, 2, 40}};
  const Mesh m = mesh::road_strip(points, 8.0f, 5.0f);
  // Two vertices per point give 8, and three stretches of two triangles give 6. These are fatal
  // checks because fixed vertex numbers are read below: point i owns vertices 2i and 2i + 1.
  ASSERT_EQ(m.vertices.size(), 8u);
  ASSERT_EQ(m.triangle_count(), 6);
  for (std::uint32_t i : m.indices) EXPECT_LT(i, m.vertices.size());
  expect_outward(m);
  for (size_t t = 0; t < m.indices.size(); t += 3) EXPECT_GT(face_cross(m, t).y, 0.0f);
  // Straight ends keep the width exactly; the left edge is u = 0, on -X when heading +Z.
  EXPECT_NEAR(glm::distance(m.vertices[0].position, m.vertices[1].position), 8.0f, 1e-4f);
  EXPECT_LT(m.vertices[0].position.x, m.vertices[1].position.x);
  EXPECT_EQ(m.vertices[0].uv.x, 0.0f);
  EXPECT_EQ(m.vertices[1].uv.x, 1.0f);
  // The bend is widened so the road keeps its width on both sides of it.
  EXPECT_GT(glm::distance(m.vertices[2].position, m.vertices[3].position), 8.0f);
  // v counts distance along the road in units of uv_length.
  EXPECT_NEAR(m.vertices[2].uv.y, 2.0f, 1e-4f);
  // The stretches measure 10, the root of 200 and the root of 404, the last including the rise of
  // 2. Their sum, about 44.24, divided by 5 gives about 8.85.
  EXPECT_NEAR(m.vertices[6].uv.y, (10.0f + std::sqrt(200.0f) + std::sqrt(404.0f)) / 5.0f, 1e-3f);
  EXPECT_NEAR(m.vertices[7].position.y, 2.0f, 1e-5f);
}

TEST(RoadStrip, NeedsTwoPoints) {
  // The builder answers too few points with an empty mesh, while a library description with one
  // point is refused as a DataError.
  EXPECT_TRUE(mesh::road_strip({{0, 0, 0}}, 8.0f).indices.empty());
  EXPECT_TRUE(mesh::road_strip({}, 8.0f).vertices.empty());
}

TEST(MeshLibrary, BuiltInNamesAndDescriptionsShareMeshes) {
  MeshLibrary& lib = MeshLibrary::get();
  EXPECT_EQ(lib.require("box"), lib.require("box"));
  expect_bounds(*lib.require("cylinder"), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f});
  const nlohmann::json tall = {{"shape", "box"}, {"size", {1, 3, 1}}};
  // A description is built once and handed out again, so users of equal descriptions share one
  // mesh and must not change it for themselves.
  EXPECT_EQ(lib.build(tall), lib.build(tall));
  expect_bounds(*lib.build(tall), {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f});
  auto road = lib.build({{"shape", "road"}, {"points", {{0, 0, 0}, {0, 0, 50}}}, {"width", 6}});
  EXPECT_EQ(road->triangle_count(), 2);
  EXPECT_EQ(road->positions().size(), road->vertices.size());
}

TEST(MeshLibrary, DescriptionsShareAMeshExactlyWhenTheyReadAlike) {
  MeshLibrary& lib = MeshLibrary::get();
  using nlohmann::json;
  // Sharing goes by how a description reads, not by the shape it produces. The integer 2 and 2.0
  // describe the same box yet get separate meshes, while 1.50 parses to the same value as 1.5 and
  // shares.
  const json box = json::parse(R"({"shape": "box", "size": [2, 1.5, 4]})");
  struct Case {
    const char* description;
    bool same_as_box;
  };
  const Case cases[] = {
      {R"({"size": [2, 1.5, 4], "shape": "box"})", true},     // keys in another order
      {R"({"shape": "box", "size": [2, 1.50, 4]})", true},    // the same number
      {R"({"shape": "box", "size": [2.0, 1.5, 4]})", false},  // written with a fraction
      {R"({"shape": "box", "size": [2, 1.5, 4.5]})", false},
      {R"({"shape": "box", "size": [2, 1.5]})", false},
      {R"({"shape": "box", "size": [2, 1.5, 4, 1]})", false},
      {R"({"shape": "plane", "size": [2, 1.5, 4]})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    try {
      // A size with two or four entries may make build throw. That is accepted for the cases
      // expected to differ, while a refusal of one that should share fails in the handler.
      EXPECT_EQ(lib.build(json::parse(c.description)) == lib.build(box), c.same_as_box);
    } catch (const DataError&) {
      EXPECT_FALSE(c.same_as_box) << "only a description unlike the box may be refused";
    }
  }
  const json flat = json::parse(R"({"shape": "plane", "size": [0.0, 1]})");
  const json flat_negative = json::parse(R"({"shape": "plane", "size": [-0.0, 1]})");
  // The two zeros compare equal as numbers, so a lookup by numeric equality would wrongly share
  // here.
  EXPECT_NE(lib.build(flat), lib.build(flat_negative)) << "0.0 and -0.0 are written differently";
}

TEST(MeshLibrary, BadDescriptionsAreDataErrors) {
  // The heightfield cases depend on the order of checks: with xs 0, 10, 5 and two zs the four
  // heights do not fit either, yet the error must name xs. In the first one, 2 by 2 grid lines
  // need 4 heights and get 3.
  const std::pair<nlohmann::json, std::string> cases[] = {
      {"teapot", "unknown mesh 'teapot'"},
      {{{"shape", "torus"}}, "unknown shape 'torus'"},
      {{{"shape", "box"}, {"radius", 2}}, "unknown key 'radius'"},
      {{{"shape", "cylinder"}, {"segments", 0}}, "segments: expected a count"},
      {{{"shape", "road"}, {"points", {{0, 0, 0}}}}, "at least two points"},
      {{{"size", {1, 1, 1}}}, "with a \"shape\""},
      {{{"shape", "heightfield"}, {"xs", {0, 10}}, {"zs", {0, 10}}, {"heights", {0, 0, 0}}},
       "heights: expected 4 (one per grid point), found 3"},
      {{{"shape", "heightfield"}, {"xs", {0, 10, 5}}, {"zs", {0, 10}}, {"heights", {0, 0, 0, 0}}},
       "xs: expected two or more rising grid lines"},
      {{{"shape", "heightfield"}, {"xs", {0, 10}}, {"zs", {0}}, {"heights", {0, 0}}},
       "zs: expected two or more rising grid lines"},
  };
  for (const auto& [j, message] : cases) {
    std::shared_ptr<Mesh> m;
    // A mesh description refers to no scene objects, so the context has nothing to offer.
    struct : LoadContext {
      GameObject& object(std::string_view) override { fail("none"); }
    } ctx;
    try {
      // Goes through the field codec and not the library, so that plain names such as "teapot" and
      // full descriptions take the same way in as scene data.
      FieldCodec<std::shared_ptr<Mesh>>::load(m, j, ctx);
      ADD_FAILURE() << "accepted " << j.dump();
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace engine
