/*
 * Compares the merged scenery with the live renderers each frame and rebuilds all of it when
 * anything differs. refresh() checks members against the pose, mesh and material versions noted at
 * their merge, stamps those that still match with its own count, and puts the rest in unsteady_,
 * which candidate() consults to keep them out. rebuild() sorts the candidates' pieces by look and
 * cell, fills one mesh per look and records each cell as an index range. holds() reads the stamps,
 * so it answers for the latest refresh().
 */
#include "engine/platform/gl/static_batches.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string_view>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace engine::gl {
namespace {

// Kinds of component that never move, hide or recolour the object they sit on.
bool keeps_still(const Component& c) {
  // Matched by type name against a closed list, so a component type not named here keeps its
  // object, and the objects below it, out of the merge.
  static constexpr std::array<std::string_view, 6> kStill = {
      "MeshRenderer", "BoxCollider", "MeshCollider", "NavWalkable", "NavMesh", "Light"};
  return std::find(kStill.begin(), kStill.end(), c.type_name()) != kStill.end();
}

std::pair<int, int> cell_of(const Bounds& b) {
  const glm::vec3 c = b.center();
  // Rounds down rather than towards zero: x = -10 gives cell -1 and x = 10 gives cell 0, where a
  // plain cast would put both in cell 0 and make it twice as wide.
  return {static_cast<int>(std::floor(c.x / StaticBatches::kCellSize)),
          static_cast<int>(std::floor(c.z / StaticBatches::kCellSize))};
}

Bounds merged(const Bounds& a, const Bounds& b) {
  return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

}  // namespace

StaticBatches::Look StaticBatches::look_of(const Material& m) {
  const ShaderKind kind = m.shader_kind();
  const Texture* texture = kind == ShaderKind::unlit_color ? nullptr : m.main_texture().get();
  return {kind, texture, glm::vec4(m.texture_scale(kMainTex), m.texture_offset(kMainTex)),
          drawn_color(m)};
}

glm::vec4 StaticBatches::drawn_color(const Material& m) {
  return m.shader_kind() == ShaderKind::unlit_texture ? glm::vec4(1.0f) : m.color;
}

StaticBatches::MaterialSeen StaticBatches::seen(const Material& m) {
  return {m.id(), m.version(), drawn_color(m)};
}

// Checked every frame for every member, so without making lists or looking textures up.
bool StaticBatches::same_materials(const Member& m, const MeshRenderer& r) {
  if (m.materials.size() != r.materials.size()) return false;
  for (size_t i = 0; i < m.materials.size(); ++i)
    if (!(m.materials[i] == seen(*r.materials[i]))) return false;
  return true;
}

bool StaticBatches::candidate(const MeshRenderer& r) const {
  // The cheap answer first: one that once moved is asked about every frame.
  if (unsteady(r) || !r.mesh || r.mesh->indices.empty() || r.materials.empty()) return false;
  for (const auto& m : r.materials)
    if (!m || m->transparent()) return false;
  // Goes up to the root, since a parent that moves or is hidden takes its children along.
  for (const Transform* t = &r.transform(); t; t = t->parent())
    for (const auto& c : t->game_object().components())
      if (!keeps_still(*c)) return false;
  return true;
}

bool StaticBatches::unsteady(const MeshRenderer& r) const {
  // The set orders by control block, so a new renderer at a reused address does not match an old
  // entry.
  return unsteady_.count(r.weak_from_this()) > 0;
}

bool StaticBatches::holds(const MeshRenderer& r) const {
  auto it = members_.find(&r);
  return it != members_.end() && it->second.seen_at == refreshes_;
}

void StaticBatches::refresh(const std::vector<MeshRenderer*>& renderers) {
  ++refreshes_;
  bool stale = false;
  size_t seen = 0;
  for (const MeshRenderer* r : renderers) {
    // A member still alive is the renderer at its address: no other can live there meanwhile.
    auto it = members_.find(r);
    if (it == members_.end() || it->second.self.expired()) {
      // Once a rebuild is due candidate() is no longer asked, which saves its walk up the parents.
      stale = stale || candidate(*r);
      continue;
    }
    Member& m = it->second;
    const bool same = m.pose_version == r->transform().pose_version() && m.mesh == r->mesh.get() &&
                      m.mesh_version == r->mesh->version() && same_materials(m, *r);
    if (!same) {
      // Must happen before rebuild(), which asks candidate() again and would otherwise merge the
      // renderer straight back in.
      unsteady_.insert(m.self);
      stale = true;
      continue;
    }
    m.seen_at = refreshes_;
    ++seen;
  }
  if (seen != members_.size()) {  // some were switched off or are gone
    for (auto& [r, m] : members_)
      if (m.seen_at != refreshes_ && !m.self.expired()) unsteady_.insert(m.self);
    stale = true;
  }
  if (stale) rebuild(renderers);
}

void StaticBatches::rebuild(const std::vector<MeshRenderer*>& renderers) {
  ++builds_;
  members_.clear();
  members_.reserve(renderers.size());
  chunks_.clear();
  // Entries of destroyed renderers can match nothing any more; dropping them keeps the set from
  // growing.
  std::erase_if(unsteady_, [](const auto& w) { return w.expired(); });
  // Each object's part for each of its materials, by look (shader, texture and texture
  // placement) and cell.
  struct Piece {
    size_t look;
    std::pair<int, int> cell;
    const MeshRenderer* renderer;
    glm::mat4 model;
    Bounds bounds;
    glm::vec4 color;
  };
  std::vector<Piece> pieces;
  std::vector<std::shared_ptr<Material>> look_materials;  // the first of each look
  using LookKey = std::tuple<ShaderKind, const Texture*, float, float, float, float>;
  std::map<LookKey, size_t> look_at;
  for (MeshRenderer* r : renderers) {
    if (!candidate(*r)) continue;
    const Bounds bounds = r->world_bounds();
    const glm::mat4 model = r->transform().local_to_world();
    for (const auto& material : r->materials) {
      const Look look = look_of(*material);
      const glm::vec4& uv = look.uv_transform;
      // A new look takes the next number, the map's size before the insert, which is also its
      // index in look_materials.
      auto [it, made] =
          look_at.try_emplace({look.kind, look.texture, uv.x, uv.y, uv.z, uv.w}, look_at.size());
      if (made) look_materials.push_back(material);
      // An object goes whole into the cell of its centre, so a chunk's bounds can reach past the
      // cell's edges.
      pieces.push_back({it->second, cell_of(bounds), r, model, bounds, look.color});
    }
    Member& member = members_[r];
    member = {
        r->weak_from_this(), r->transform().pose_version(), r->mesh.get(), r->mesh->version(), {},
        refreshes_};
    for (const auto& material : r->materials) member.materials.push_back(seen(*material));
  }
  // One mesh per look, its cells one after another, each in the order the objects came.
  std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
    return std::tie(a.look, a.cell) < std::tie(b.look, b.cell);
  });
  // Made at their full size at once, rather than grown by doubling with two copies alive.
  std::vector<std::shared_ptr<Mesh>> look_meshes(look_materials.size());
  std::vector<size_t> vertex_counts(look_meshes.size()), index_counts(look_meshes.size());
  for (const Piece& piece : pieces) {
    vertex_counts[piece.look] += piece.renderer->mesh->vertices.size();
    index_counts[piece.look] += piece.renderer->mesh->indices.size();
  }
  for (size_t look = 0; look < look_meshes.size(); ++look) {
    look_meshes[look] = std::make_shared<Mesh>();
    look_meshes[look]->vertices.reserve(vertex_counts[look]);
    look_meshes[look]->colors.reserve(vertex_counts[look]);
    look_meshes[look]->indices.reserve(index_counts[look]);
  }
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    const std::shared_ptr<Mesh>& mesh = look_meshes[piece.look];
    // After the sort, pieces of one look and cell are neighbours, so a change of either starts a
    // chunk. If a look's first cell took 300 indices, its second starts at first_index 300.
    if (i == 0 || piece.look != pieces[i - 1].look || piece.cell != pieces[i - 1].cell)
      chunks_.push_back({mesh, look_materials[piece.look], piece.bounds, 0,
                         static_cast<std::uint32_t>(mesh->indices.size()), 0});
    Chunk& chunk = chunks_.back();
    const size_t first = mesh->vertices.size();
    mesh->append(*piece.renderer->mesh, piece.model);
    // Brings the colours level with the vertices; those from first on then get this object's
    // colour.
    mesh->colors.resize(mesh->vertices.size());
    std::fill(mesh->colors.begin() + static_cast<std::ptrdiff_t>(first), mesh->colors.end(),
              piece.color);
    chunk.index_count = static_cast<std::uint32_t>(mesh->indices.size()) - chunk.first_index;
    chunk.bounds = merged(chunk.bounds, piece.bounds);
    ++chunk.objects;
  }
}

}  // namespace engine::gl
