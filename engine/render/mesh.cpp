/*
 * Holds mesh geometry and hands out shared meshes by name or by shape description. A name is
 * looked up among the stored meshes and then among the built-in shapes; a description goes to
 * MeshLibrary::build(), which reads it through ShapeParams, has build_shape pick the generator and
 * keeps the result for the next equal description. Meshes from the library are shared, so changing
 * one changes it for each holder; copy it first to edit it alone.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
namespace {

std::uint64_t next_mesh_id() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

}  // namespace

Mesh::Mesh() : id_(next_mesh_id()) {}

// The copy gets its own id, and the cached bounds and the version are not carried over.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      vertices(other.vertices),
      indices(other.indices),
      colors(other.colors),
      id_(next_mesh_id()) {}

// The box is reused until version_ moves, so code that edits vertices directly must see that it
// does, or the old box comes back.
Bounds Mesh::bounds() const {
  if (bounds_version_ == version_) return bounds_;
  Bounds b;
  // Starting at a real vertex keeps the default box from stretching the result; a mesh without
  // vertices returns the default Bounds.
  if (!vertices.empty()) b = {vertices[0].position, vertices[0].position};
  for (const Vertex& v : vertices) {
    b.min = glm::min(b.min, v.position);
    b.max = glm::max(b.max, v.position);
  }
  bounds_ = b;
  bounds_version_ = version_;
  return b;
}

std::vector<glm::vec3> Mesh::positions() const {
  std::vector<glm::vec3> out;
  out.reserve(vertices.size());
  for (const Vertex& v : vertices) out.push_back(v.position);
  return out;
}

void Mesh::append(const Mesh& other, const glm::mat4& placement) {
  // Taken before any vertex is added, as it shifts the other mesh's indices: with 4 vertices here,
  // its index 2 becomes 6.
  const auto base = static_cast<std::uint32_t>(vertices.size());
  // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 turns (1,
  // 1, 0) into (0.5, 1, 0) before normalizing. The placement must not flatten an axis to zero,
  // since it would then have no inverse.
  const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(placement)));
  // A mirroring placement turns triangles inside out; swap two corners to keep them facing out.
  const bool mirrored = glm::determinant(glm::mat3(placement)) < 0.0f;
  for (const Vertex& v : other.vertices)
    vertices.push_back({glm::vec3(placement * glm::vec4(v.position, 1.0f)),
                        glm::normalize(normal_matrix * v.normal), v.uv});
  if (!colors.empty() || !other.colors.empty()) {
    // Once either mesh has colours, the result needs one per vertex, so the side without them is
    // filled with white. Appending 3 coloured vertices to 4 plain ones gives 4 white entries and 3
    // copied ones.
    colors.resize(base, glm::vec4(1.0f));
    // Colours that do not match the other mesh's vertices one to one are replaced by white.
    if (other.colors.size() == other.vertices.size())
      colors.insert(colors.end(), other.colors.begin(), other.colors.end());
    else
      colors.resize(vertices.size(), glm::vec4(1.0f));
  }
  // The bound skips an incomplete triangle at the end. With base 4, corners 0, 1, 2 become 4, 5,
  // 6, or 4, 6, 5 when mirrored.
  for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    indices.push_back(base + other.indices[i]);
    indices.push_back(base + other.indices[mirrored ? i + 2 : i + 1]);
    indices.push_back(base + other.indices[mirrored ? i + 1 : i + 2]);
  }
  changed();
}

MeshLibrary& MeshLibrary::get() {
  static MeshLibrary library;
  return library;
}

std::shared_ptr<Mesh> MeshLibrary::find(std::string_view name) {
  auto it = meshes_.find(name);
  // Stored meshes come first, so one added as "box" takes the place of the built-in shape.
  if (it != meshes_.end()) return it->second;
  static const char* const kBuiltIn[] = {"box",     "cylinder", "plane", "sphere",
                                         "capsule", "cone",     "wheel", "quad"};
  for (const char* shape : kBuiltIn) {
    if (name != shape) continue;
    // Going through build() means the name "box" and the description {"shape": "box"} yield the
    // same mesh object.
    auto made = build({{"shape", shape}});
    meshes_.emplace(std::string(name), made);
    return made;
  }
  return nullptr;
}

std::shared_ptr<Mesh> MeshLibrary::require(std::string_view name) {
  if (auto m = find(name)) return m;
  throw DataError("unknown mesh '" + std::string(name) + "'");
}

void MeshLibrary::add(std::shared_ptr<Mesh> mesh) {
  if (mesh) meshes_[mesh->name] = std::move(mesh);
}

namespace {

// Reads the parameters of a shape description, rejecting keys the shape does not take.
class ShapeParams {
 public:
  // Only a reference is kept, so the description must outlive this reader.
  explicit ShapeParams(const nlohmann::json& j) : j_(j) {}

  float number(const char* key, float fallback) {
    // Noted even when the key is absent, because used_ lists what the shape accepts, not what was
    // given.
    used_.push_back(key);
    if (!j_.contains(key)) return fallback;
    if (!j_[key].is_number())
      LoadContext::fail(std::string(key) + ": expected a number, found " + json_kind(j_[key]));
    try {
      return json_float(j_[key]);
    } catch (const DataError& e) {
      LoadContext::fail(std::string(key) + ": " + e.what());
    }
  }
  int count(const char* key, int fallback) {
    const float v = number(key, static_cast<float>(fallback));
    // The range is tested before the casts, so only small values are converted; 12.5 fails because
    // it differs from 12.
    if (v < 1 || v > 512 || v != static_cast<int>(v))
      LoadContext::fail(std::string(key) + ": expected a count from 1 to 512");
    return static_cast<int>(v);
  }
  template <class V>
  V value(const char* key, V fallback) {
    used_.push_back(key);
    if (!j_.contains(key)) return fallback;
    struct NoObjects : LoadContext {
      GameObject& object(std::string_view) override { fail("a mesh cannot refer to objects"); }
    } ctx;
    try {
      FieldCodec<V>::load(fallback, j_[key], ctx);
    } catch (const DataError& e) {
      LoadContext::fail(std::string(key) + ": " + e.what());
    }
    return fallback;
  }
  // Must run after the shape has read its parameters, since a key not asked for by then is
  // refused: "radius" on a box fails.
  void check_all_used() const {
    for (const auto& [key, v] : j_.items()) {
      if (key == "shape" || key == "comment") continue;
      if (std::find(used_.begin(), used_.end(), key) == used_.end())
        LoadContext::fail("unknown key '" + key + "' for this shape");
    }
  }

 private:
  const nlohmann::json& j_;
  std::vector<std::string> used_;
};

Mesh quad(glm::vec2 size) {
  // Faces -Z, towards a camera looking along +Z at it, with the texture the right way round.
  Mesh m;
  m.name = "quad";
  const glm::vec2 h = size * 0.5f;
  const glm::vec3 n(0, 0, -1);
  m.vertices = {{{-h.x, -h.y, 0}, n, {0, 0}},
                {{h.x, -h.y, 0}, n, {1, 0}},
                {{h.x, h.y, 0}, n, {1, 1}},
                {{-h.x, h.y, 0}, n, {0, 1}}};
  // Corners run bottom-left, bottom-right, top-right, top-left. The winding agrees with the
  // normal: for a 1x1 quad, the edges from corner 0 to 2 and to 1 give (1, 1, 0) x (1, 0, 0) = (0,
  // 0, -1).
  m.indices = {0, 2, 1, 0, 3, 2};
  return m;
}

Mesh heightfield_shape(ShapeParams& p) {
  const auto xs = p.value<std::vector<float>>("xs", {});
  const auto zs = p.value<std::vector<float>>("zs", {});
  const auto heights = p.value<std::vector<float>>("heights", {});
  const auto holes = p.value<std::vector<glm::vec4>>("holes", {});
  // Searches for a neighbouring pair that fails to rise, so repeated lines are refused too: {0, 5,
  // 5} does not pass.
  auto rising = [](const std::vector<float>& lines) {
    return lines.size() >= 2 && std::adjacent_find(lines.begin(), lines.end(),
                                                   std::greater_equal<float>()) == lines.end();
  };
  if (!rising(xs)) LoadContext::fail("xs: expected two or more rising grid lines");
  if (!rising(zs)) LoadContext::fail("zs: expected two or more rising grid lines");
  // Three xs and four zs need 12 heights.
  if (heights.size() != xs.size() * zs.size())
    LoadContext::fail("heights: expected " + std::to_string(xs.size() * zs.size()) +
                      " (one per grid point), found " + std::to_string(heights.size()));
  return mesh::heightfield(xs, zs, heights, holes);
}

// Each branch reads the parameters its shape takes, and those reads also define which keys are
// allowed. A new parameter must therefore be read through p, or check_all_used() rejects it.
Mesh build_shape(const std::string& shape, ShapeParams& p) {
  if (shape == "box") return mesh::box(p.value<glm::vec3>("size", glm::vec3(1.0f)));
  if (shape == "cylinder")
    return mesh::cylinder(p.number("radius", 0.5f), p.number("height", 2.0f),
                          p.count("segments", 24));
  if (shape == "plane")
    return mesh::plane(p.value<glm::vec2>("size", glm::vec2(10.0f)), p.count("cells", 1));
  if (shape == "sphere")
    return mesh::sphere(p.number("radius", 0.5f), p.count("rings", 12), p.count("segments", 24));
  if (shape == "capsule")
    return mesh::capsule(p.number("radius", 0.5f), p.number("height", 2.0f),
                         p.count("segments", 24));
  if (shape == "cone")
    return mesh::cone(p.number("radius", 0.5f), p.number("height", 1.0f), p.count("segments", 24));
  if (shape == "wheel")
    return mesh::wheel(p.number("radius", 0.5f), p.number("width", 0.3f), p.count("segments", 24));
  if (shape == "quad") return quad(p.value<glm::vec2>("size", glm::vec2(1.0f)));
  if (shape == "road") {
    const auto points = p.value<std::vector<glm::vec3>>("points", {});
    // A missing "points" falls back to an empty list and is reported here.
    if (points.size() < 2) LoadContext::fail("points: a road needs at least two points");
    return mesh::road_strip(points, p.number("width", 8.0f), p.number("uv_length", 10.0f));
  }
  if (shape == "heightfield") return heightfield_shape(p);
  LoadContext::fail("unknown shape '" + shape + "'");
}

}  // namespace

std::shared_ptr<Mesh> MeshLibrary::build(const nlohmann::json& description) {
  if (!description.is_object() || !description.contains("shape") ||
      !description["shape"].is_string())
    LoadContext::fail("expected a shape description with a \"shape\", found " +
                      json_kind(description));
  auto it = built_.find(description);
  if (it != built_.end()) return it->second;
  ShapeParams params(description);
  auto made = std::make_shared<Mesh>(build_shape(description["shape"].get<std::string>(), params));
  // Checked before storing, so a description with a stray key never enters built_ and fails again
  // next time.
  params.check_all_used();
  built_.emplace(description, made);
  return made;
}

namespace {

// Two descriptions are alike exactly when they would be written out alike.
bool same_description(const nlohmann::json& a, const nlohmann::json& b) {
  using Kind = nlohmann::json::value_t;
  // Comparing types first keeps 1 and 1.0 apart, which JSON's own == treats as equal. Equal sizes
  // let the loops below walk both values in step without passing the end of b.
  if (a.type() != b.type() || a.size() != b.size()) return false;
  switch (a.type()) {
    case Kind::object:
      // JSON objects iterate in sorted key order, so the order in which keys were written makes no
      // difference.
      for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i.key() != j.key() || !same_description(*i, *j)) return false;
      return true;
    case Kind::array:
      return std::equal(a.begin(), a.end(), b.begin(), same_description);
    case Kind::number_float:  // by bits: 0.0 and -0.0 are written differently
      return std::bit_cast<std::uint64_t>(a.get<double>()) ==
             std::bit_cast<std::uint64_t>(b.get<double>());
    default:
      return a == b;
  }
}

}  // namespace

// Descriptions that same_description calls alike must hash alike, so a change to one function
// needs a matching change in the other. The type seeds the hash, as it is also compared first
// there.
size_t MeshLibrary::DescriptionHash::operator()(const nlohmann::json& description) const {
  using Kind = nlohmann::json::value_t;
  size_t h = static_cast<size_t>(description.type());
  // Folding in shifted copies of h makes order count, so [1, 2] and [2, 1] normally hash
  // differently.
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  switch (description.type()) {
    case Kind::object:
      for (auto it = description.begin(); it != description.end(); ++it) {
        mix(std::hash<std::string>{}(it.key()));
        mix((*this)(*it));
      }
      break;
    case Kind::array:
      for (const nlohmann::json& item : description) mix((*this)(item));
      break;
    case Kind::string:
      mix(std::hash<std::string>{}(description.get_ref<const std::string&>()));
      break;
    case Kind::number_float:
      // Uses the bits, as the comparison does.
      mix(std::bit_cast<std::uint64_t>(description.get<double>()));
      break;
    case Kind::number_integer:
    case Kind::number_unsigned:
    case Kind::boolean:
      // A negative integer wraps to a large unsigned value, which does no harm because equal
      // integers wrap alike.
      mix(description.get<std::uint64_t>());
      break;
    default:
      break;
  }
  return h;
}

bool MeshLibrary::DescriptionsAlike::operator()(const nlohmann::json& a,
                                                const nlohmann::json& b) const {
  return same_description(a, b);
}

void FieldCodec<std::shared_ptr<Mesh>>::load(std::shared_ptr<Mesh>& v, const nlohmann::json& j,
                                             LoadContext&) {
  if (j.is_null()) return v.reset();
  // Whatever is not a string goes to build(), which refuses anything but an object with a "shape".
  v = j.is_string() ? MeshLibrary::get().require(j.get<std::string>())
                    : MeshLibrary::get().build(j);
}

}  // namespace engine
