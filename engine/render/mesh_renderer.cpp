#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

namespace engine {

std::shared_ptr<Material> MeshRenderer::material() {
  if (materials.empty()) materials.push_back(std::make_shared<Material>("default"));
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
  Bounds out{glm::vec3(m[3]), glm::vec3(m[3])};
  for (int corner = 0; corner < 8; ++corner) {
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
