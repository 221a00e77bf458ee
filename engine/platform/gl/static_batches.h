#pragma once
// Scenery that never moves, merged into one mesh per look with its ground
// cells one after another, so a city of hundreds of objects draws in a few
// dozen calls (the cells in sight of a look in one) and whole cells outside a
// view are skipped at once.
//
// An object counts as scenery while it and its parents carry nothing that
// could move, hide or recolour it (no body, animation or game script: only
// renderers, static colliders, lights and walkable ground) and its materials
// are opaque. What is merged is checked every frame: a member that moves, is
// switched off, or changes mesh or material leaves its cell's mesh (rebuilt
// without it) and is drawn on its own from then on, so nothing shows a stale place.
// Materials that differ only in colour share a mesh: each object's colour goes with its vertices.
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class Component;
class MeshRenderer;

namespace gl {

class StaticBatches {
 public:
  // Ground cells are this many metres square.
  static constexpr float kCellSize = 48.0f;

  // What of a material a merged mesh shares: all but the colour.
  struct Look {
    ShaderKind kind;
    const Texture* texture;
    glm::vec4 uv_transform;
    glm::vec4 color;  // the colour the object is drawn in (white for "Unlit/Texture")
    bool operator==(const Look&) const = default;
  };
  static Look look_of(const Material& material);
  // The colour an object with the material is drawn in (white for "Unlit/Texture").
  static glm::vec4 drawn_color(const Material& material);

  // A look's scenery in one cell: its part of the look's merged mesh.
  struct Chunk {
    std::shared_ptr<Mesh> mesh;          // the look's, in world space, with each object's colour
    std::shared_ptr<Material> material;  // the look's first, for the shared part
    Bounds bounds;                       // world, of every object merged in
    int objects = 0;
    std::uint32_t first_index = 0;  // the cell's triangles in the mesh's indices
    std::uint32_t index_count = 0;
  };

  // Brings the merged meshes up to date with this frame's active renderers.
  void refresh(const std::vector<MeshRenderer*>& renderers);
  // Whether the renderer is drawn as part of a chunk this frame.
  bool holds(const MeshRenderer& renderer) const;
  const std::vector<Chunk>& chunks() const { return chunks_; }
  // How many times the chunks were built (a test sees churn).
  int builds() const { return builds_; }

 private:
  // What of a material a member was merged with: enough to tell it changed, without looking
  // its texture up. Ids are never reused, unlike addresses.
  struct MaterialSeen {
    std::uint64_t id;
    std::uint64_t version;  // of its shader, textures and their placement
    glm::vec4 color;
    bool operator==(const MaterialSeen&) const = default;
  };
  static MaterialSeen seen(const Material& material);
  struct Member {
    std::weak_ptr<const Component> self;
    unsigned long long pose_version = 0;
    const Mesh* mesh = nullptr;
    std::uint64_t mesh_version = 0;
    std::vector<MaterialSeen> materials;
    std::uint64_t seen_at = 0;
  };

  static bool same_materials(const Member& member, const MeshRenderer& renderer);
  bool candidate(const MeshRenderer& renderer) const;
  bool unsteady(const MeshRenderer& renderer) const;
  void rebuild(const std::vector<MeshRenderer*>& renderers);

  std::unordered_map<const MeshRenderer*, Member> members_;
  // Renderers once merged that then changed: never merged again.
  std::set<std::weak_ptr<const Component>, std::owner_less<>> unsteady_;
  std::vector<Chunk> chunks_;
  std::uint64_t refreshes_ = 0;
  int builds_ = 0;
};

}  // namespace gl
}  // namespace engine
