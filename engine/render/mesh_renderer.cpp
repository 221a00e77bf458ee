/*
 * Keeps one process-wide list of the renderers that are switched on, and handles their materials
 * and world bounds. Enabling inserts a renderer by its creation number; disabling or destroying it
 * takes it out. Materials stay shared until material() puts a private copy in the first slot.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <atomic>

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

namespace engine {
namespace {

// Renderers are made on the loading thread too; only the main thread switches them on.
std::atomic<std::uint64_t> renderers_made{0};

// Never freed: renderers of a scene still alive at exit leave it after statics are gone.
std::vector<MeshRenderer*>& switched_on_list() {
  static auto* list = new std::vector<MeshRenderer*>;
  return *list;
}

}  // namespace

// The atomic counter gives each renderer its own rising number, so the list order has no ties.
MeshRenderer::MeshRenderer() : made_(renderers_made++) {}

// Covers destruction without on_disable, which would leave a dangling pointer in the list.
MeshRenderer::~MeshRenderer() {
  leave_list();
}

// This is the live list: switching a renderer on or off while looping over it can invalidate
// iterators.
const std::vector<MeshRenderer*>& MeshRenderer::switched_on() {
  return switched_on_list();
}

void MeshRenderer::on_enable() {
  if (listed_) return;
  auto& list = switched_on_list();
  const auto at =
      std::lower_bound(list.begin(), list.end(), made_,
                       [](const MeshRenderer* r, std::uint64_t made) { return r->made_ < made; });
  // With 2 and 7 listed, number 5 goes between them.
  list.insert(at, this);
  listed_ = true;
}

void MeshRenderer::on_disable() {
  leave_list();
}

void MeshRenderer::leave_list() {
  if (!listed_) return;
  auto& list = switched_on_list();
  const auto at =
      std::lower_bound(list.begin(), list.end(), made_,
                       [](const MeshRenderer* r, std::uint64_t made) { return r->made_ < made; });
  if (at != list.end() && *at == this) list.erase(at);
  listed_ = false;
}

std::shared_ptr<Material> MeshRenderer::material() {
  if (materials.empty()) materials.push_back(std::make_shared<Material>("default"));
  // A slot replaced since the last call no longer matches, so the new material is copied afresh.
  if (materials[0] != own_material_) {
    own_material_ = std::make_shared<Material>(*materials[0]);
    materials[0] = own_material_;
  }
  return own_material_;
}

void MeshRenderer::set_material(std::shared_ptr<Material> m) {
  if (materials.empty())
    materials.push_back(std::move(m));
  else
    materials[0] = std::move(m);
}

std::shared_ptr<Material> MeshRenderer::shared_material() const {
  return materials.empty() ? nullptr : materials[0];
}

Bounds MeshRenderer::world_bounds() const {
  const glm::vec3 at = transform().position();
  if (!mesh || mesh->vertices.empty()) return {at, at};
  const Bounds local = mesh->bounds();
  const glm::mat4 m = transform().local_to_world();
  // Placeholder values; corner 0 overwrites them.
  Bounds out{glm::vec3(m[3]), glm::vec3(m[3])};
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit picks max or min on one axis: corner 5 is max x, min y, max z.
    const glm::vec3 p((corner & 1) ? local.max.x : local.min.x,
                      (corner & 2) ? local.max.y : local.min.y,
                      (corner & 4) ? local.max.z : local.min.z);
    const glm::vec3 w(m * glm::vec4(p, 1.0f));
    out.min = corner == 0 ? w : glm::min(out.min, w);
    out.max = corner == 0 ? w : glm::max(out.max, w);
  }
  return out;
}

REGISTER_COMPONENT(MeshRenderer, "MeshRenderer") {
  t.field("mesh", &MeshRenderer::mesh);
  t.field("materials", &MeshRenderer::materials);
}

}  // namespace engine
