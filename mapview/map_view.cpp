/*
 * Keeps the minimap camera over the chosen bus and maintains one pin object per marker. awake()
 * settles the target once; late_update() then moves the view first and places pins second, so rim
 * positions use this frame's centre. place_pins() drops pins of dead markers, updates the
 * visibility of the rest, and creates or moves those for shown markers. The pins are separate
 * scene objects, owned through pins_ and destroyed with the view.
 */
#include "mapview/map_view.h"

#include <algorithm>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/frame/application.h"
#include "engine/reflect/registry.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "mapview/map_marker.h"

namespace mapview {
namespace {

constexpr const char* kStandIcon = "stand";
constexpr float kOutline = 1.3f;      // the white edge around a pin, as a share of its radius
constexpr float kFillAbove = 0.05f;   // the coloured face lies just above the edge
constexpr float kStandRadius = 1.6f;  // stand zones draw wider, a pale patch
constexpr float kStandAlpha = 0.45f;

// One disc of radius 1 is shared by all pins, so an object's scale is directly its radius.
std::shared_ptr<engine::Mesh> pin_mesh() {
  static const auto mesh = std::make_shared<engine::Mesh>(engine::mesh::disc(1.0f, 24));
  return mesh;
}

engine::GameObject& add_disc(engine::GameObject& pin, const char* name, glm::vec4 color,
                             float height) {
  engine::GameObject& disc = pin.scene().create_object(name, &pin);
  disc.transform().set_local_position({0.0f, height, 0.0f});
  auto& renderer = disc.add_component<engine::MeshRenderer>();
  renderer.mesh = pin_mesh();
  // Only a colour with alpha below 1 takes the transparent shader; edges and faces are opaque,
  // stand zones are not.
  const bool clear = color.a < 1.0f;
  renderer.set_material(std::make_shared<engine::Material>(
      name, clear ? engine::kShaderTransparent : engine::kShaderUnlitColor, color));
  return disc;
}

float half_height_of(const engine::GameObject& view) {
  const auto* camera = view.get_component<engine::Camera>();
  // 50 stands in when the object has no camera or a perspective one.
  return camera && camera->orthographic ? camera->orthographic_size : 50.0f;
}

}  // namespace

std::function<int()>& MapView::selected_bus() {
  // Kept inside the function so that it exists on first use, whatever the order of static
  // initialisation. Until the game installs its own, child 0 is chosen.
  static std::function<int()> hook = [] { return 0; };
  return hook;
}

void MapView::awake() {
  engine::GameObject* holder = bus.get();
  if (!holder) return;
  // The selection is read only here, so the hook must be installed before the view awakes. An
  // index with no child leaves target as it was set.
  if (engine::Transform* model = holder->transform().child(selected_bus()()))
    target.reset(&model->game_object());
}

void MapView::late_update() {
  if (engine::GameObject* followed = target.get()) {
    const glm::vec3 at = followed->transform().position();
    transform().set_position({at.x, transform().position().y, at.z});
  }
  if (engine::Application::drawing()) place_pins();
}

void MapView::on_destroy() {
  // Pins are created without a parent, so destroying the view's object would not take them along.
  for (const Pin& pin : pins_) engine::destroy(pin.object.get());
  pins_.clear();
}

engine::GameObject* MapView::pin_of(const MapMarker& marker) const {
  for (const Pin& pin : pins_)
    if (pin.key == &marker && pin.marker.get() == &marker) return pin.object.get();
  return nullptr;
}

void MapView::place_pins() {
  // Dead markers go first, because the next loop dereferences each remaining marker without a
  // check.
  std::erase_if(pins_, [](const Pin& pin) {
    if (pin.marker) return false;
    engine::destroy(pin.object.get());
    return true;
  });
  // Hides pins whose marker was removed or disabled and shows them again if it returns; the loop
  // below only covers markers reported as shown.
  for (const Pin& pin : pins_)
    if (engine::GameObject* object = pin.object.get()) object->set_active(pin.marker->shown());
  const float half_height = half_height_of(*game_object());
  const float y = transform().position().y - pin_depth;
  for (MapMarker* marker : shown_markers(game_object()->scene())) {
    engine::GameObject& pin = pin_for(*marker);
    const glm::vec2 spot = pin_spot(*marker, half_height);
    pin.transform().set_position({spot.x, y, spot.y});
    // Scaling with the view keeps pins the same size on screen: 0.07 of a half height of 50 gives
    // a radius of 3.5 units.
    pin.transform().set_local_scale(glm::vec3(pin_size * half_height));
  }
}

engine::GameObject& MapView::pin_for(MapMarker& marker) {
  if (engine::GameObject* pin = pin_of(marker)) return *pin;
  engine::GameObject& pin = game_object()->scene().create_object("MapPin");
  if (marker.icon == kStandIcon) {
    add_disc(pin, "Zone", {1.0f, 1.0f, 1.0f, kStandAlpha}, 0.0f)
        .transform()
        .set_local_scale(glm::vec3(kStandRadius));
  } else {
    add_disc(pin, "Edge", glm::vec4(1.0f), 0.0f).transform().set_local_scale(glm::vec3(kOutline));
    add_disc(pin, "Face", {glm::vec3(marker.color), 1.0f}, kFillAbove);
  }
  pins_.push_back(
      {&marker, engine::Ref<MapMarker>(&marker), engine::Ref<engine::GameObject>(&pin)});
  return pin;
}

// Where a marker's pin lies: on the marker, or on the map's rim in its direction
// when a stop lies beyond the edge; a stand zone only ever on its own place.
glm::vec2 MapView::pin_spot(const MapMarker& marker, float half_height) const {
  const glm::vec3 at = marker.transform().position();
  const glm::vec3 centre = transform().position();
  const glm::vec2 offset(at.x - centre.x, at.z - centre.z);
  const float reach = rim * half_height;
  const float distance = glm::length(offset);
  if (marker.icon == kStandIcon || distance <= reach) return {at.x, at.z};
  // With a half height of 50 the reach is 0.82 x 50 = 41, so a marker 82 units east is drawn 41
  // units east. Here distance exceeds reach, so with a rim of zero or more the division is never
  // by zero.
  const glm::vec2 edge = offset * (reach / distance);
  return {centre.x + edge.x, centre.z + edge.y};
}

REGISTER_COMPONENT(MapView, "MapView") {
  t.field("bus", &MapView::bus)
      .field("target", &MapView::target)
      .field("pin_size", &MapView::pin_size)
      .field("pin_depth", &MapView::pin_depth)
      .field("rim", &MapView::rim);
}

}  // namespace mapview
