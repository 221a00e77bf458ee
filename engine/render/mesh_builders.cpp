// Procedural shapes. Each triangle (a, b, c) has cross(b - a, c - a) pointing
// out of the shape, the same way as its vertex normals.
#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh.h"

namespace engine::mesh {
namespace {

// u and v are half-extents, so the corners lie at center ± u ± v. The winding follows cross(u, v),
// so that product has to point the same way as normal. Corners are not shared between quads, which
// keeps the edges of a box hard.
void add_quad(Mesh& m, glm::vec3 center, glm::vec3 u, glm::vec3 v, glm::vec3 normal) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  // Seen from outside (looking along -normal), -u is on the viewer's right in our +Z-forward world,
  // so the texture runs from +u to -u to read the right way round.
  m.vertices.push_back({center - u - v, normal, {1, 0}});
  m.vertices.push_back({center + u - v, normal, {0, 0}});
  m.vertices.push_back({center + u + v, normal, {0, 1}});
  m.vertices.push_back({center - u + v, normal, {1, 1}});
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// One latitude row of a shape of revolution about Y.
struct Row {
  float y;
  float radius;
  glm::vec2 normal;  // (outward, up) in the plane through the axis
};

// Angle 0 lies on +X and a quarter turn on +Z. add_lathe and add_disc both place their rims with
// this, so caps meet the sides.
glm::vec3 around(float radius, float angle, float y) {
  return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// Revolves rows (top to bottom) about Y and joins each pair of neighbouring rows.
void add_lathe(Mesh& m, const std::vector<Row>& rows, int segments) {
  // Fewer than three segments would enclose no volume; add_disc has the same floor, so a
  // cylinder's sides and caps still agree.
  segments = std::max(segments, 3);
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  // The seam column is stored twice, once with u = 0 and once with u = 1, otherwise the last strip
  // would run the texture backwards. Two rows of 24 segments make 2 * 25 = 50 vertices.
  const auto columns = static_cast<std::uint32_t>(segments + 1);
  for (size_t r = 0; r < rows.size(); ++r) {
    // v falls evenly by row number, from 1 at the first row to 0 at the last, whatever the heights
    // between them.
    const float v = rows.size() > 1 ? 1.0f - static_cast<float>(r) / (rows.size() - 1) : 0.0f;
    for (int s = 0; s <= segments; ++s) {
      const float a = glm::two_pi<float>() * s / segments;
      const glm::vec3 n = glm::normalize(around(rows[r].normal.x, a, rows[r].normal.y));
      m.vertices.push_back(
          {around(rows[r].radius, a, rows[r].y), n, {static_cast<float>(s) / segments, v}});
    }
  }
  // Writing r + 1 < size rather than r < size - 1 keeps an empty row list from wrapping round.
  for (std::uint32_t r = 0; r + 1 < rows.size(); ++r) {
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      const std::uint32_t a = base + r * columns + s, b = a + 1;
      const std::uint32_t c = a + columns, d = c + 1;
      // Faces point outwards only because rows run from top to bottom; rows in rising order would
      // turn the shape inside out. Where a row has radius 0, one triangle of each pair has no
      // area.
      for (std::uint32_t i : {a, b, c, b, d, c}) m.indices.push_back(i);
    }
  }
}

// A flat disc at height y facing up (or down), with the texture laid over it.
void add_disc(Mesh& m, float radius, float y, bool up, int segments) {
  segments = std::max(segments, 3);
  const auto center = static_cast<std::uint32_t>(m.vertices.size());
  const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
  m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
  for (int s = 0; s < segments; ++s) {
    const float a = glm::two_pi<float>() * s / segments;
    // Mirrored underneath, so the texture reads the right way round from below too.
    const float u = 0.5f + (up ? 0.5f : -0.5f) * std::cos(a);
    m.vertices.push_back({around(radius, a, y), n, {u, 0.5f + 0.5f * std::sin(a)}});
  }
  for (int s = 0; s < segments; ++s) {
    const std::uint32_t p = center + 1 + s;
    // The modulo joins the last rim vertex to the first. No seam copy is needed here, since the
    // texture is laid flat and both ends would have the same uv.
    const std::uint32_t q = center + 1 + (s + 1) % segments;
    // Angles run from +X to +Z, which is clockwise seen from above, so the upward face takes q
    // before p.
    m.indices.insert(m.indices.end(), {center, up ? q : p, up ? p : q});
  }
}

// Rows of a quarter circle of radius r centred at height cy, from angle t0 to t1 (0 = top pole).
void add_arc_rows(std::vector<Row>& rows, float r, float cy, float t0, float t1, int steps) {
  // Both ends are included, giving steps + 1 rows. Height falls as t grows from 0 to pi, which
  // yields the top-to-bottom order add_lathe needs.
  for (int i = 0; i <= steps; ++i) {
    const float t = t0 + (t1 - t0) * i / steps;
    rows.push_back({cy + r * std::cos(t), r * std::sin(t), {std::sin(t), std::cos(t)}});
  }
}

}  // namespace

Mesh box(glm::vec3 size) {
  Mesh m;
  m.name = "box";
  // Half sizes, as add_quad expects; for each face below, cross(u, v) points along the normal
  // given last.
  const glm::vec3 h = size * 0.5f;
  add_quad(m, {h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0}, {1, 0, 0});
  add_quad(m, {-h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0}, {-1, 0, 0});
  add_quad(m, {0, 0, h.z}, {h.x, 0, 0}, {0, h.y, 0}, {0, 0, 1});
  add_quad(m, {0, 0, -h.z}, {-h.x, 0, 0}, {0, h.y, 0}, {0, 0, -1});
  add_quad(m, {0, h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z}, {0, 1, 0});
  add_quad(m, {0, -h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}, {0, -1, 0});
  return m;
}

Mesh cylinder(float radius, float height, int segments) {
  Mesh m;
  m.name = "cylinder";
  const float h = height * 0.5f;
  // Two rows with level normals shade the side as round, while the caps add their own rim vertices
  // with vertical normals, so the edge stays sharp.
  add_lathe(m, {{h, radius, {1, 0}}, {-h, radius, {1, 0}}}, segments);
  add_disc(m, radius, h, true, segments);
  add_disc(m, radius, -h, false, segments);
  return m;
}

Mesh disc(float radius, int segments) {
  Mesh m;
  m.name = "disc";
  add_disc(m, radius, 0.0f, true, segments);
  return m;
}

Mesh plane(glm::vec2 size, int cells) {
  Mesh m;
  m.name = "plane";
  cells = std::max(cells, 1);
  const auto columns = static_cast<std::uint32_t>(cells + 1);
  for (int iz = 0; iz <= cells; ++iz) {
    for (int ix = 0; ix <= cells; ++ix) {
      const float u = static_cast<float>(ix) / cells, v = static_cast<float>(iz) / cells;
      // size.y is the extent along Z. Subtracting 0.5 centres the grid: with a size of 10, u = 0
      // lands at -5 and u = 1 at 5.
      m.vertices.push_back({{(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, {0, 1, 0}, {u, v}});
    }
  }
  for (std::uint32_t iz = 0; iz < static_cast<std::uint32_t>(cells); ++iz) {
    for (std::uint32_t ix = 0; ix < static_cast<std::uint32_t>(cells); ++ix) {
      const std::uint32_t a = iz * columns + ix, c = a + 1, b = a + columns, d = b + 1;
      for (std::uint32_t i : {a, b, c, c, b, d}) m.indices.push_back(i);
    }
  }
  return m;
}

namespace {

// Holes hold x0, x1, z0, z1 in x, y, z, w. The comparisons are strict, so a point exactly on a
// border is outside the hole.
bool in_hole(const std::vector<glm::vec4>& holes, float x, float z) {
  for (const glm::vec4& h : holes)
    if (x > h.x && x < h.y && z > h.z && z < h.w) return true;
  return false;
}

}  // namespace

Mesh heightfield(const std::vector<float>& xs, const std::vector<float>& zs,
                 const std::vector<float>& heights, const std::vector<glm::vec4>& holes) {
  Mesh m;
  m.name = "heightfield";
  const size_t nx = xs.size(), nz = zs.size();
  // At least one cell is needed, and one height for each grid crossing; this also guards the
  // indexing and the front and back calls below.
  if (nx < 2 || nz < 2 || heights.size() != nx * nz) return m;
  const float width = xs.back() - xs.front(), depth = zs.back() - zs.front();
  // Normals start at zero because the face loop adds into them. Rising line lists keep width and
  // depth above zero for the uv division.
  for (size_t j = 0; j < nz; ++j)
    for (size_t i = 0; i < nx; ++i)
      m.vertices.push_back({{xs[i], heights[j * nx + i], zs[j]},
                            {0, 0, 0},
                            {(xs[i] - xs.front()) / width, (zs[j] - zs.front()) / depth}});
  for (size_t j = 0; j + 1 < nz; ++j) {
    for (size_t i = 0; i + 1 < nx; ++i) {
      // A cell is kept or dropped whole by its centre, so hole edges follow the grid lines. Its
      // vertices stay in the list, keeping the index arithmetic below valid.
      if (in_hole(holes, (xs[i] + xs[i + 1]) * 0.5f, (zs[j] + zs[j + 1]) * 0.5f)) continue;
      const auto a = static_cast<std::uint32_t>(j * nx + i), c = a + 1;
      const auto b = static_cast<std::uint32_t>(a + nx), d = b + 1;
      for (std::uint32_t k : {a, b, c, c, b, d}) m.indices.push_back(k);
    }
  }
  // Unit face normals summed, so a steep narrow cell counts no more than a wide flat one.
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    Vertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
           &c = m.vertices[m.indices[t + 2]];
    const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    const float len = glm::length(n);
    // A triangle with next to no area has no usable direction, and dividing by its length would
    // spoil the normals of its neighbours.
    if (len < 1e-9f) continue;
    for (Vertex* v : {&a, &b, &c}) v->normal += n / len;
  }
  // Vertices touched by no face, such as those deep inside a hole, still have a zero sum, which
  // cannot be normalised, so they point up.
  for (Vertex& v : m.vertices)
    v.normal = glm::length(v.normal) > 1e-6f ? glm::normalize(v.normal) : glm::vec3(0, 1, 0);
  return m;
}

Mesh sphere(float radius, int rings, int segments) {
  Mesh m;
  m.name = "sphere";
  std::vector<Row> rows;
  // With a single step there would be only the two poles, both of radius 0; two steps add the
  // equator. The default 12 rings give 13 rows.
  add_arc_rows(rows, radius, 0.0f, 0.0f, glm::pi<float>(), std::max(rings, 2));
  add_lathe(m, rows, segments);
  return m;
}

Mesh capsule(float radius, float height, int segments) {
  Mesh m;
  m.name = "capsule";
  // Height of the cap centres above and below the middle: height 2 and radius 0.5 give 0.5. A
  // height under twice the radius gives 0, so the result is a sphere taller than asked.
  const float c = std::max(height * 0.5f - radius, 0.0f);
  const int steps = std::max(segments / 4, 2);
  std::vector<Row> rows;
  add_arc_rows(rows, radius, c, 0.0f, glm::half_pi<float>(), steps);
  // Both arcs include their equator row, and add_lathe joining those two rows makes the straight
  // side.
  add_arc_rows(rows, radius, -c, glm::half_pi<float>(), glm::pi<float>(), steps);
  add_lathe(m, rows, segments);
  return m;
}

Mesh cone(float radius, float height, int segments) {
  Mesh m;
  m.name = "cone";
  // The side runs along (radius, -height), and (height, radius) is perpendicular to it. Radius 0.5
  // and height 1 give about (0.89, 0.45). The tip is a full row of coincident vertices, each with
  // its own normal.
  const glm::vec2 slant = glm::normalize(glm::vec2(height, radius));
  add_lathe(m, {{height, 0.0f, slant}, {0.0f, radius, slant}}, segments);
  add_disc(m, radius, 0.0f, false, segments);
  return m;
}

Mesh road_strip(const std::vector<glm::vec3>& points, float width, float uv_length) {
  Mesh m;
  m.name = "road";
  if (points.size() < 2) return m;
  const float half = width * 0.5f;
  const float uv_scale = uv_length > 0.0f ? 1.0f / uv_length : 1.0f;
  // Direction in plan only, so slopes do not affect the width; points directly above each other or
  // equal fall back to +Z.
  auto flat_dir = [&](size_t from, size_t to) {
    glm::vec3 d = points[to] - points[from];
    d.y = 0.0f;
    const float len = glm::length(d);
    return len > 1e-6f ? d / len : glm::vec3(0, 0, 1);
  };
  float along = 0.0f;
  for (size_t i = 0; i < points.size(); ++i) {
    // At the first and last point, in and out are both the one segment there, so the strip ends
    // square.
    const glm::vec3 in = flat_dir(i == 0 ? 0 : i - 1, i == 0 ? 1 : i);
    const glm::vec3 out =
        flat_dir(i + 1 < points.size() ? i : i - 1, i + 1 < points.size() ? i + 1 : i);
    glm::vec3 tangent = in + out;
    // The sum bisects the bend. On a full reversal the two cancel out, and the outgoing direction
    // is used instead.
    tangent = glm::length(tangent) > 1e-6f ? glm::normalize(tangent) : out;
    const glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), tangent);
    // Widen the joint so both neighbouring segments keep their full width (capped at sharp bends).
    const float miter = half / std::max(glm::dot(right, glm::cross(glm::vec3(0, 1, 0), out)), 0.5f);
    // Measured in 3D, so the texture does not stretch on slopes.
    if (i > 0) along += glm::length(points[i] - points[i - 1]);
    // The normal tilts with the segment arriving at the point; the first point has none and takes
    // the one leaving it.
    const size_t a = i == 0 ? 0 : i - 1, b = i == 0 ? 1 : i;
    glm::vec3 slope = points[b] - points[a];
    slope = glm::length(slope) > 1e-6f ? glm::normalize(slope) : tangent;
    const glm::vec3 normal = glm::normalize(glm::cross(slope, right));
    const float v = along * uv_scale;
    m.vertices.push_back({points[i] - right * miter, normal, {0.0f, v}});
    m.vertices.push_back({points[i] + right * miter, normal, {1.0f, v}});
  }
  for (std::uint32_t k = 0; k + 1 < points.size(); ++k) {
    // Each point added a left and a right vertex in that order, so point k owns vertices 2k and 2k
    // + 1.
    const std::uint32_t l0 = 2 * k, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
    for (std::uint32_t i : {l0, l1, r0, r0, l1, r1}) m.indices.push_back(i);
  }
  return m;
}

Mesh wheel(float radius, float width, int segments) {
  Mesh m;
  m.name = "wheel";
  // Turning by -90 degrees about Z takes +Y to +X, so the cylinder's height becomes the tyre's
  // width and its top cap faces +X.
  const glm::mat4 onto_x = glm::rotate(glm::mat4(1.0f), -glm::half_pi<float>(), glm::vec3(0, 0, 1));
  m.append(cylinder(radius, width, segments), onto_x);
  return m;
}

}  // namespace engine::mesh
