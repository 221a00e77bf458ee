/*
 * Turns the static colliders in a box of the level into a Detour mesh and answers nearest-point
 * and path queries on it. start_build runs on the calling thread and copies triangles and settings
 * into a Recipe, from which make builds the mesh on a worker without touching the component.
 * finish_build moves the result into detour_, blocking while the worker is busy, so queries call
 * it before they read detour_. A failed build leaves detour_ null, which queries answer with no
 * point, no path or zero polygons.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <future>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/frame/engine.h"
#include "engine/nav/nav_walkable.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/reflect/registry.h"

namespace engine {

namespace {

// Limits both the polygons a path crosses and its corners; find_path sizes its stack buffers by
// it, and a longer route is cut short.
constexpr int kMaxPathPolygons = 256;
// Size of the query's node pool. A search that uses it up gives a partial path.
constexpr int kMaxQueryNodes = 2048;
// How far from the mesh a point may be and still find it (a stand zone out on the road).
constexpr float kSearchExtents[3] = {8.0f, 4.0f, 8.0f};
// Set on walkable polygons in make and required by the query filter, so a polygon without it is
// not used.
constexpr unsigned short kWalkFlag = 1;

// Triangles in world space, each tagged ground or obstacle.
struct Soup {
  std::vector<float> vertices;
  std::vector<int> triangles;
  std::vector<unsigned char> ground;  // one per triangle

  int vertex_count() const { return static_cast<int>(vertices.size() / 3); }
  int triangle_count() const { return static_cast<int>(ground.size()); }
  // Returns the new vertex's index, which triangles refer to.
  int add_vertex(glm::vec3 v) {
    vertices.insert(vertices.end(), {v.x, v.y, v.z});
    return vertex_count() - 1;
  }
  // Wound so the normal points up: the slope test reads the winding.
  void add_triangle(int a, int b, int c, bool is_ground) {
    const glm::vec3 pa = at(a), pb = at(b), pc = at(c);
    // Flat example: a (0,0,0), b (1,0,0), c (0,0,1) give a normal with y = -1, so b and c swap and
    // it becomes +1. Vertical triangles have y = 0 and keep their order.
    if (glm::cross(pb - pa, pc - pa).y < 0.0f) std::swap(b, c);
    triangles.insert(triangles.end(), {a, b, c});
    ground.push_back(is_ground ? 1 : 0);
  }
  glm::vec3 at(int i) const { return {vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2]}; }
};

// Boxes that merely touch count as overlapping, so a collider flush with the edge of the build box
// is kept.
bool overlaps(glm::vec3 lo, glm::vec3 hi, glm::vec3 box_lo, glm::vec3 box_hi) {
  return glm::all(glm::lessThanEqual(lo, box_hi)) && glm::all(glm::lessThanEqual(box_lo, hi));
}

void add_box(Soup& soup, const BoxCollider& box, bool ground, glm::vec3 lo, glm::vec3 hi) {
  const glm::mat4 m = box.transform().local_to_world();
  std::array<glm::vec3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the side on each axis: corner 5 (binary 101) is +x, -y, +z. kFaces below
    // depends on this numbering.
    const glm::vec3 sign((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    corners[i] = glm::vec3(m * glm::vec4(box.center + sign * box.size, 1.0f));
  }
  glm::vec3 box_lo = corners[0], box_hi = corners[0];
  for (glm::vec3 c : corners) box_lo = glm::min(box_lo, c), box_hi = glm::max(box_hi, c);
  // Tests the world-aligned bounds of the turned box, before any vertex is added, so a box outside
  // leaves the soup untouched.
  if (!overlaps(lo, hi, box_lo, box_hi)) return;
  int first = soup.vertex_count();
  for (glm::vec3 c : corners) soup.add_vertex(c);
  // Each face as two triangles of its four corners (bit 0 x, bit 1 y, bit 2 z).
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                       {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  for (const auto& f : kFaces) {
    soup.add_triangle(first + f[0], first + f[1], first + f[2], ground);
    soup.add_triangle(first + f[0], first + f[2], first + f[3], ground);
  }
}

void add_mesh(Soup& soup, const MeshCollider& collider, bool ground, glm::vec3 lo, glm::vec3 hi) {
  const glm::mat4 m = collider.transform().local_to_world();
  const MeshCollider::Triangles mesh = collider.triangles();
  const int first = soup.vertex_count();
  const int count = static_cast<int>(mesh.vertices.size());
  // Every vertex goes in, even those of triangles skipped below, so that first + index stays the
  // right position in the soup.
  for (glm::vec3 v : mesh.vertices) soup.add_vertex(glm::vec3(m * glm::vec4(v, 1.0f)));
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const int a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    // An index outside the mesh would make at() read the wrong vertex or run past the array.
    if (std::min({a, b, c}) < 0 || std::max({a, b, c}) >= count) continue;
    const glm::vec3 pa = soup.at(first + a), pb = soup.at(first + b), pc = soup.at(first + c);
    if (!overlaps(lo, hi, glm::min(pa, glm::min(pb, pc)), glm::max(pa, glm::max(pb, pc)))) continue;
    soup.add_triangle(first + a, first + b, first + c, ground);
  }
}

// Solid colliders that stay put: moving bodies (buses, cars) are not part of the ground.
bool is_static_solid(const Collider& c) {
  if (c.is_trigger) return false;
  const auto* body = c.game_object()->get_component_in_parent<RigidBody>();
  // A collider under a disabled RigidBody still counts as static.
  return !body || !body->enabled();
}

// Obstacles are gathered along with the ground because they have to be rasterized to block the
// space they fill. Colliders that are neither boxes nor meshes add nothing.
Soup gather(const Scene& scene, glm::vec3 lo, glm::vec3 hi) {
  Soup soup;
  for (Collider* c : scene.find_components<Collider>()) {
    if (!is_static_solid(*c)) continue;
    const bool ground = is_walkable(*c->game_object());
    if (auto* box = dynamic_cast<BoxCollider*>(c)) add_box(soup, *box, ground, lo, hi);
    if (auto* mesh = dynamic_cast<MeshCollider*>(c)) add_mesh(soup, *mesh, ground, lo, hi);
  }
  return soup;
}

// Frees a Recast object on every way out of make, including the early failures. Copying is deleted
// because two owners would free it twice.
template <class T, void (*Free)(T*)>
struct RecastPtr {
  T* p;
  explicit RecastPtr(T* made) : p(made) {}
  ~RecastPtr() { Free(p); }
  RecastPtr(const RecastPtr&) = delete;
  RecastPtr& operator=(const RecastPtr&) = delete;
  T& operator*() const { return *p; }
  T* operator->() const { return p; }
};

glm::vec3 vec(const float* v) {
  return {v[0], v[1], v[2]};
}

}  // namespace

// What the queries run on. The query keeps a pointer to the mesh, so it is freed first.
struct NavMesh::Detour {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  int polygons = 0;
  ~Detour() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }
};

// Everything the worker needs, held by value, so fields of the component may change while it runs.
// The agent's sizes are kept in world units for Detour, since cfg holds them rounded to cells.
struct NavMesh::Recipe {
  Soup soup;
  rcConfig cfg{};
  float agent_height = 0.0f;
  float agent_radius = 0.0f;
  float agent_climb = 0.0f;
  std::chrono::steady_clock::time_point began;
};

struct NavMesh::Made {
  std::unique_ptr<Detour> detour;
  std::string problem;       // empty when the mesh was made
  bool names_object = true;  // the warning names the mesh's object
  double ms = 0.0;           // from gathering the colliders to the finished mesh
};

// The future comes from std::async, so destroying a Pending waits for its worker to finish.
struct NavMesh::Pending {
  std::future<Made> made;
};

// Defined here, where Detour and Pending are complete types, as their unique_ptr members require.
NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

bool NavMesh::built() const {
  finish_build();
  return detour_ != nullptr;
}
int NavMesh::polygon_count() const {
  finish_build();
  return detour_ ? detour_->polygons : 0;
}

// Needs no wait for the worker, because start_build sets the bounds before it launches one.
bool NavMesh::contains(glm::vec3 p) const {
  return glm::all(glm::lessThanEqual(bounds_min_, p)) &&
         glm::all(glm::lessThanEqual(p, bounds_max_));
}

void NavMesh::start() {
  // build() or containing() may have come first; a second build would throw that work away.
  if (!tried_) start_build();
}

void NavMesh::build() {
  start_build();
  finish_build();
}

void NavMesh::start_build() {
  tried_ = true;
  // Waits for any earlier worker and drops its result, so an old mesh cannot replace the new one.
  pending_.reset();
  detour_.reset();
  Recipe r;
  r.began = std::chrono::steady_clock::now();
  const glm::mat4 m = transform().local_to_world();
  // Starts inside out so that the first corner sets both ends. The result is the world-aligned box
  // around the turned one: a 20 by 20 box turned 45 degrees about y covers about 28.3 by 28.3.
  bounds_min_ = glm::vec3(1e30f);
  bounds_max_ = glm::vec3(-1e30f);
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 sign((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    const glm::vec3 corner(m * glm::vec4(center + sign * size, 1.0f));
    bounds_min_ = glm::min(bounds_min_, corner);
    bounds_max_ = glm::max(bounds_max_, corner);
  }
  r.soup = gather(game_object()->scene(), bounds_min_, bounds_max_);

  rcConfig& cfg = r.cfg;
  cfg.cs = cell_size;
  cfg.ch = cell_height;
  cfg.walkableSlopeAngle = max_slope;
  // Rounded so that the agent is not underestimated: height and radius go up, climb goes down.
  // With the defaults a radius of 0.3 over 0.25 cells gives 2 cells, and a climb of 0.35 over 0.1
  // gives 3.
  cfg.walkableHeight = static_cast<int>(std::ceil(agent_height / cell_height));
  cfg.walkableClimb = static_cast<int>(std::floor(agent_climb / cell_height));
  cfg.walkableRadius = static_cast<int>(std::ceil(agent_radius / cell_size));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cell_size);
  cfg.maxSimplificationError = 1.3f;
  // Areas are counted in cells: at the default cell size 64 cells are 4 square metres and 400 are
  // 25. Isolated regions below the first are dropped, and regions below the second are merged into
  // neighbours where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cell_size * 6.0f;
  cfg.detailSampleMaxError = cell_height;
  rcVcopy(cfg.bmin, &bounds_min_.x);
  rcVcopy(cfg.bmax, &bounds_max_.x);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  r.agent_height = agent_height;
  r.agent_radius = agent_radius;
  r.agent_climb = agent_climb;
  // launch::async forces a real worker; a deferred task would run only when finish_build asked for
  // it.
  pending_ = std::make_unique<Pending>(Pending{std::async(std::launch::async, make, std::move(r))});
}

// Touches nothing but the recipe: it runs on a worker.
NavMesh::Made NavMesh::make(Recipe r) {
  const Soup& soup = r.soup;
  const rcConfig& cfg = r.cfg;
  Made out;
  auto fail = [&out](std::string problem, bool names_object = true) {
    out.problem = std::move(problem);
    out.names_object = names_object;
    return std::move(out);
  };
  // False turns off Recast's own logging and timers.
  rcContext ctx(false);
  RecastPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
  if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("the box is too large to build", false);
  // Triangles start as not walkable, and Recast marks those within the slope limit. The loop after
  // it unmarks obstacles, which still get rasterized and so take up space.
  std::vector<unsigned char> areas(soup.ground.size(), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, soup.vertices.data(), soup.vertex_count(),
                          soup.triangles.data(), soup.triangle_count(), areas.data());
  for (size_t i = 0; i < areas.size(); ++i)
    if (!soup.ground[i]) areas[i] = RC_NULL_AREA;
  rcRasterizeTriangles(&ctx, soup.vertices.data(), soup.vertex_count(), soup.triangles.data(),
                       areas.data(), soup.triangle_count(), *solid, cfg.walkableClimb);
  // This filter can make spans walkable, so it runs before the two that remove ledges and spots
  // with too little headroom.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> open(rcAllocCompactHeightfield());
  RecastPtr<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
  RecastPtr<rcPolyMesh, rcFreePolyMesh> polys(rcAllocPolyMesh());
  RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
  // Each step reads what the one before it made, so the chain stops at the first failure.
  const bool made =
      rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *open) &&
      rcErodeWalkableArea(&ctx, cfg.walkableRadius, *open) && rcBuildDistanceField(&ctx, *open) &&
      rcBuildRegions(&ctx, *open, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
      rcBuildContours(&ctx, *open, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) &&
      rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys) &&
      rcBuildPolyMeshDetail(&ctx, *polys, *open, cfg.detailSampleDist, cfg.detailSampleMaxError,
                            *detail);
  if (!made) return fail("Recast failed");
  if (polys->npolys == 0) return fail("no walkable ground");
  // Detour filters by flags, which Recast leaves for the caller to fill in.
  for (int i = 0; i < polys->npolys; ++i)
    polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = r.agent_height;
  params.walkableRadius = r.agent_radius;
  params.walkableClimb = r.agent_climb;
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int data_size = 0;
  if (!dtCreateNavMeshData(&params, &data, &data_size)) return fail("Detour rejected the mesh");

  auto detour = std::make_unique<Detour>();
  detour->mesh = dtAllocNavMesh();
  // On success the mesh owns data and frees it with the tile; on failure it is still ours, hence
  // the dtFree.
  if (dtStatusFailed(detour->mesh->init(data, data_size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return fail("Detour could not load the mesh");
  }
  detour->query = dtAllocNavMeshQuery();
  detour->query->init(detour->mesh, kMaxQueryNodes);
  detour->filter.setIncludeFlags(kWalkFlag);
  detour->polygons = polys->npolys;
  out.detour = std::move(detour);
  out.ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - r.began).count();
  return out;
}

// Const because const queries call it, which is why detour_ and pending_ are mutable.
void NavMesh::finish_build() const {
  if (!pending_) return;
  Made made = pending_->made.get();
  // Cleared before the log line below, whose polygon_count() calls finish_build again: with
  // pending_ null that call returns at once instead of reading a spent future.
  pending_.reset();
  if (!made.problem.empty()) {
    return warn(made.names_object
                    ? "navigation mesh on " + game_object()->name + ": " + made.problem
                    : "navigation mesh: " + made.problem);
  }
  detour_ = std::move(made.detour);
  // The build time of each stop's mesh, for --verbose.
  log_line("navigation mesh on " + game_object()->name + ": " + std::to_string(polygon_count()) +
           " polygons in " + std::to_string(static_cast<int>(made.ms + 0.5)) + " ms");
}

std::optional<glm::vec3> NavMesh::nearest_point(glm::vec3 p) const {
  finish_build();
  if (!detour_) return std::nullopt;
  dtPolyRef ref = 0;
  float nearest[3];
  // The search can succeed without finding a polygon, leaving ref at 0, so both are checked.
  if (dtStatusFailed(
          detour_->query->findNearestPoly(&p.x, kSearchExtents, &detour_->filter, &ref, nearest)) ||
      !ref)
    return std::nullopt;
  return vec(nearest);
}

std::vector<glm::vec3> NavMesh::find_path(glm::vec3 from, glm::vec3 to) const {
  finish_build();
  if (!detour_) return {};
  const dtNavMeshQuery& q = *detour_->query;
  dtPolyRef start_ref = 0, end_ref = 0;
  float start[3], end[3];
  q.findNearestPoly(&from.x, kSearchExtents, &detour_->filter, &start_ref, start);
  q.findNearestPoly(&to.x, kSearchExtents, &detour_->filter, &end_ref, end);
  if (!start_ref || !end_ref) return {};
  dtPolyRef path[kMaxPathPolygons];
  int count = 0;
  // Gives the chain of polygons to cross; findStraightPath then pulls it tight into corner points.
  q.findPath(start_ref, end_ref, start, end, &detour_->filter, path, &count, kMaxPathPolygons);
  if (count == 0) return {};
  // A partial path stops at the reachable point nearest the goal.
  if (path[count - 1] != end_ref) q.closestPointOnPoly(path[count - 1], end, end, nullptr);
  float corners[kMaxPathPolygons * 3];
  int corner_count = 0;
  q.findStraightPath(start, end, path, count, corners, nullptr, nullptr, &corner_count,
                     kMaxPathPolygons);
  std::vector<glm::vec3> out;
  for (int i = 0; i < corner_count; ++i) out.push_back(vec(corners + 3 * i));
  return out;
}

NavMesh* NavMesh::containing(glm::vec3 p) {
  // Where boxes overlap, the first built mesh in the scene's order wins.
  for (NavMesh* mesh : Engine::get().scene().find_components<NavMesh>()) {
    // An agent may ask before the mesh's own first frame.
    if (!mesh->tried_) mesh->build();
    if (mesh->contains(p) && mesh->built()) return mesh;
  }
  return nullptr;
}

// These values are read in start_build, so a later change has no effect until the next build().
REGISTER_COMPONENT(NavMesh, "NavMesh") {
  t.field("center", &NavMesh::center)
      .field("size", &NavMesh::size)
      .field("cell_size", &NavMesh::cell_size)
      .field("cell_height", &NavMesh::cell_height)
      .field("agent_radius", &NavMesh::agent_radius)
      .field("agent_height", &NavMesh::agent_height)
      .field("agent_climb", &NavMesh::agent_climb)
      .field("max_slope", &NavMesh::max_slope);
}

}  // namespace engine
