#pragma once
// Draws a mesh with its materials. The mesh comes from the library by name or
// from a shape description ("mesh": "box" | {"shape": "cylinder", ...}).
// Several materials draw the mesh once each (a second, transparent one
// overlays the first); the renderer draws with the first when there is one.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  std::vector<std::shared_ptr<Material>> materials;

  // The first material, made this renderer's own on first use, so recolouring
  // one object leaves every other object sharing the material unchanged.
  std::shared_ptr<Material> material();
  void set_material(std::shared_ptr<Material> m);
  // The first material as shared with other renderers (nullptr when there is none).
  std::shared_ptr<Material> shared_material() const;
  std::vector<std::shared_ptr<Material>>& shared_materials() { return materials; }

  // The mesh's bounds placed in the world (an axis-aligned box around them).
  Bounds world_bounds() const;

 private:
  std::shared_ptr<Material> own_material_;  // the copy material() handed out
};

}  // namespace engine
