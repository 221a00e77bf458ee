#pragma once
// Triangle meshes and the procedural builders every model of the game is made
// from. Builders centre their shape on the origin unless said otherwise; sizes
// follow the usual primitives (a 1 m cube, a 2 m tall cylinder of radius 0.5).
// Triangles wind counter-clockwise seen from outside.
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/reflect/field_codec.h"

namespace engine {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
};

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
};

class Mesh {
 public:
  Mesh();
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh&) = delete;

  std::string name;
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
  // A colour per vertex, multiplying the material's (merged scenery keeps each object's own
  // colour here); empty for white.
  std::vector<glm::vec4> colors;

  int triangle_count() const { return static_cast<int>(indices.size() / 3); }
  Bounds bounds() const;  // kept until the next changed()
  // Positions alone, as a mesh collider takes them.
  std::vector<glm::vec3> positions() const;

  // Appends another mesh, moved by `placement` (normals follow its rotation).
  void append(const Mesh& other, const glm::mat4& placement = glm::mat4(1.0f));
  // Call after changing vertices or indices so the GPU copy is refreshed.
  void changed() { ++version_; }

  std::uint64_t id() const { return id_; }
  std::uint64_t version() const { return version_; }

 private:
  std::uint64_t id_;
  std::uint64_t version_ = 1;
  mutable Bounds bounds_;
  mutable std::uint64_t bounds_version_ = 0;
};

namespace mesh {

Mesh box(glm::vec3 size = glm::vec3(1.0f));
// Along Y, capped at both ends.
Mesh cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
// In the XZ plane facing up, subdivided into cells x cells quads.
Mesh plane(glm::vec2 size = glm::vec2(10.0f), int cells = 1);
// In the XZ plane facing up, seen from above only (map pins).
Mesh disc(float radius = 0.5f, int segments = 24);
Mesh sphere(float radius = 0.5f, int rings = 12, int segments = 24);
// Along Y, total height including the round ends.
Mesh capsule(float radius = 0.5f, float height = 2.0f, int segments = 24);
// Base at y = 0, tip at y = height (trees, traffic cones).
Mesh cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
// A flat strip of `width` along the polyline, on the points' heights, facing up.
// u runs 0..1 across the strip (left to right), v is the distance along it
// divided by `uv_length`. Needs at least two points; fewer give an empty mesh.
Mesh road_strip(const std::vector<glm::vec3>& points, float width, float uv_length = 10.0f);
// Ground on a rectilinear grid: a vertex at (xs[i], heights[j * xs.size() + i], zs[j]),
// both line lists rising. A cell whose centre lies in one of `holes` (x0, x1, z0, z1)
// is left out. u and v run 0..1 over the grid's width and depth, as on a plane; each
// vertex's normal is the mean of its cells' faces. Empty when the sizes do not agree.
Mesh heightfield(const std::vector<float>& xs, const std::vector<float>& zs,
                 const std::vector<float>& heights, const std::vector<glm::vec4>& holes = {});
// A tyre on the X axis: a cylinder of `width` turned so a wheel rolls along Z.
Mesh wheel(float radius = 0.5f, float width = 0.3f, int segments = 24);

}  // namespace mesh

// Shared meshes by name: the built-in shapes at their default sizes ("box",
// "cylinder", "plane", "sphere", "capsule", "cone", "wheel", "quad") and any
// the game adds (buildings, buses).
class MeshLibrary {
 public:
  static MeshLibrary& get();

  std::shared_ptr<Mesh> find(std::string_view name);
  std::shared_ptr<Mesh> require(std::string_view name);  // DataError when unknown
  void add(std::shared_ptr<Mesh> mesh);
  // A built shape from a description {"shape": "box", "size": [2,1,4]}; the same
  // description always gives the same shared mesh. DataError on a bad one.
  std::shared_ptr<Mesh> build(const nlohmann::json& description);

 private:
  std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes_;
  // Descriptions match exactly when their text would: by structure, kind of value and
  // bits, without writing them out (a terrain's description holds thousands of numbers).
  struct DescriptionHash {
    size_t operator()(const nlohmann::json& description) const;
  };
  struct DescriptionsAlike {
    bool operator()(const nlohmann::json& a, const nlohmann::json& b) const;
  };
  std::unordered_map<nlohmann::json, std::shared_ptr<Mesh>, DescriptionHash, DescriptionsAlike>
      built_;
};

// A mesh field: a library name or a shape description
// ("box" | {"shape": "cylinder", "radius": 0.4, "height": 3, "segments": 12} |
//  {"shape": "road", "points": [[0,0,0],[0,0,50]], "width": 8} |
//  {"shape": "heightfield", "xs": [...], "zs": [...], "heights": [...], "holes": [[x0,x1,z0,z1]]});
// null for none.
template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
  static std::string type_name() { return "mesh"; }
  static void load(std::shared_ptr<Mesh>& v, const nlohmann::json& j, LoadContext&);
};

}  // namespace engine
