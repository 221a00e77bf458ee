#pragma once
// Draws a mesh with its materials. The mesh comes from the library by name or
// from a shape description ("mesh": "box" | {"shape": "cylinder", ...}).
// Several materials draw the mesh once each (a second, transparent one
// overlays the first); the renderer draws with the first when there is one.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  MeshRenderer();
  ~MeshRenderer() override;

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

  // Every renderer switched on (active and enabled) in any scene, in the order they were made,
  // as a scene lists its components. Kept as they switch on and off, so drawing a big level
  // does not walk the thousands of renderers its switched-off parts hold.
  static const std::vector<MeshRenderer*>& switched_on();

  void on_enable() override;
  void on_disable() override;

 private:
  void leave_list();

  std::shared_ptr<Material> own_material_;  // the copy material() handed out
  std::uint64_t made_;                      // order of making, among renderers
  bool listed_ = false;                     // in switched_on()
};

}  // namespace engine
