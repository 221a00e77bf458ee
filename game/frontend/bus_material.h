#pragma once
// A bus model in the garage: drives between its waiting place and its show
// place, sounds its horn on arrival, and carries its head lights and paints.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSource;
class Material;
class Texture;
}  // namespace engine

class bus_material : public engine::Component {
 public:
  static std::shared_ptr<bus_material> instance;

  std::vector<std::shared_ptr<engine::Material>> bus_materials;  // paintable surfaces
  engine::Ref<engine::GameObject> head_lights;
  std::vector<std::shared_ptr<engine::Texture>> bus_textures;  // paints by paint number
  engine::Ref<engine::AudioSource> horn_sound;
  bool first_bus = false;                    // drives in when first shown
  engine::Ref<engine::GameObject> posStart;  // waiting place
  engine::Ref<engine::GameObject> posEnd;    // show place

  static constexpr float kDriveSeconds = 0.8f;

  // Drives the model to local (x, z) at constant speed; a new drive replaces the running one.
  void move_bus(float x, float z);
  // Drives to the local x and z of a place object.
  void drive_to(const engine::GameObject* place);
  void set_head_lights(bool on);

  void awake() override;
  void on_enable() override;
  engine::Routine horn();
};
