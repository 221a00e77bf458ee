/*
 * Assembles a small route level in code and gives tests the means to move a bus through it on an
 * exact clock. SetUp clears the engine and the static state, then builds the scene with its level
 * controller still inactive. A test adds its stops and zones, calls start_level to wake the
 * controller, and then uses enter, which places the bus in a zone and stores the moment its
 * ZoneProbe saw it. run_to steps frames relative to that moment, so enter must come first. Time
 * here is scaled game time.
 */
#pragma once
// A route level built in code: the level controller with its gauges and
// effects, the countdown, the driven bus with its trigger handler, the driving
// camera with its orbit component, and helpers that add stops, zones and
// traffic and drive the bus into them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/frame/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/store/store.h"
#include "engine/time/clock.h"
#include "engine/ui/image.h"
#include "game/actors/Passengers.h"
#include "game/camera/rotate_.h"
#include "game/frontend/Bus_selection.h"
#include "game/frontend/level_manager.h"
#include "game/frontend/mode_selection.h"
#include "game/level/Game_Manager.h"
#include "game/level/TimeController.h"
#include "game/level/collision_manager.h"
#include "game/level/pick_drop_point.h"
#include "mapview/map_marker.h"
#include "vehicle/car_camera.h"
#include "vehicle/car_controller.h"

namespace route_test {

using engine::GameObject;

// Notes when the player bus last drove into its zone, and how many stay steps it saw.
class ZoneProbe : public engine::Component {
 public:
  // Negative means no entry yet. Game time starts at zero, so a real entry is never negative.
  double entered_at = -1.0;
  int stays = 0;
  void on_trigger_enter(engine::Collider& other) override {
    // Only the first entry is kept until enter resets the field, so crossing the edge again does
    // not shift the origin of the timeline.
    if (other.game_object()->tag == "Player" && entered_at < 0) entered_at = engine::Time::time();
  }
  void on_trigger_stay(engine::Collider& other) override {
    if (other.game_object()->tag == "Player") ++stays;
  }
  bool entered() const { return entered_at >= 0.0; }
};

// Plain pointers to objects that the scene holds; they are of use only until the engine is reset.
struct Stop {
  GameObject* trigger;
  pick_drop_point* logic;
  GameObject* waiting;      // StandPasengers
  GameObject* fade;         // fadecamera
  GameObject* marker;       // currentpoint
  GameObject* next_marker;  // nextpoint
  GameObject* stand;        // the stop zone beside it
  GameObject* walker;       // a waiting passenger tagged "station1"
};

class RouteScene : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  // The engine is reset first and the scene built last. The statics in between outlive a scene, so
  // one left set would carry a stop, a pause or a chosen level over into the next test.
  void SetUp() override {
    engine::Engine::reset();
    engine::store().set_int("coins", 0);
    Game_Manager::instance.reset();
    Game_Manager::level_index = 0;
    pick_drop_point::instance.reset();
    pick_drop_point::arrived.reset();
    collision_manager::instance.reset();
    rotate_::instance.reset();
    mode_selection::instance.reset();
    Bus_selection::counter = 0;
    // With each mode at level 0 the controller starts on the first level, which time_left relies
    // on.
    for (int mode = 0; mode < 5; ++mode) *level_manager::current_level_of(mode) = 0;
    TimeController::isGamePaused = false;
    TimeController::isTimeOver = false;
    engine::AudioListener::set_master_volume(1.0f);
    build();
  }
  void TearDown() override { engine::Engine::reset(); }

  static engine::Scene& scene() { return engine::Engine::get().scene(); }
  static engine::Engine& game() { return engine::Engine::get(); }

  GameObject& object(const std::string& name, GameObject* parent = nullptr, bool active = true) {
    GameObject& o = scene().create_object(name, parent);
    // Components added to an inactive object wait for its activation, so callers can fill their
    // fields first.
    o.set_active(active);
    return o;
  }

  // An object that plays a sound each time it is activated, so restarts can be counted.
  GameObject& sound_object(const std::string& name, bool active) {
    // Created inactive so that the clip is set before the first activation. With active true that
    // activation already counts as one play, so tests compare against an earlier count.
    GameObject& o = object(name, nullptr, false);
    o.add_component<engine::AudioSource>().clip = engine::AudioClip::get("sounds/" + name + ".wav");
    o.set_active(active);
    return o;
  }
  static int plays(GameObject* o) { return o->get_component<engine::AudioSource>()->play_count(); }

  engine::Image& gauge(const std::string& name, float fill) {
    auto& image = object(name).add_component<engine::Image>();
    image.set_fill_amount(fill);
    return image;
  }

  static engine::BoxCollider& box(GameObject& o, glm::vec3 size, bool trigger) {
    auto& b = o.add_component<engine::BoxCollider>();
    b.size = size;
    // A trigger reports bodies passing through it, while a plain box is solid.
    b.set_trigger(trigger);
    return b;
  }

  void build() {
    // Inactive until start_level, so the controller wakes with its gauges, panels, levels and
    // buses already in place.
    GameObject& gm_object = object("GameManager", nullptr, false);
    gm = &gm_object.add_component<Game_Manager>();
    // Each chained assignment keeps a second pointer in the fixture, so a test can look at the
    // object without going through the controller.
    gm->fuelImage = fuel = &gauge("FuelGauge", 1.0f);
    gm->ParkingImage = dwell = &gauge("ParkingGauge", 0.0f);
    gm->fuel_png_ = refuel = &gauge("RefuelGauge", 0.0f);
    gm->horn_sound = horn = &sound_object("horn", true);
    gm->break_sound = &sound_object("brake", true);
    gm->thumbsup_ = thumbsup = &sound_object("thumbsup", false);
    gm->heart_ = heart = &sound_object("heart", false);
    gm->drive_canvas_ = controls = &object("Controls");
    gm->mini_map_ = minimap = &object("MiniMap");
    gm->color_panel = paint_panel = &object("ColorPanel", nullptr, false);
    gm->success_panel = success = &object("Success", nullptr, false);
    gm->fail_panel = failure = &object("Fail", nullptr, false);
    gm->things_off = {controls};
    for (int i = 0; i < 5; ++i) {
      GameObject& level = object("Level" + std::to_string(i + 1));
      // The first part of each level starts inactive and the other five active.
      for (int c = 0; c < 6; ++c) object("Part" + std::to_string(c), &level, c != 0);
      gm->levels.emplace_back(&level);
      GameObject& start = object("Start" + std::to_string(i + 1));
      // All starts lie 100 units down the z axis, far from the stops, which sit along x at z = 0,
      // so starting a level puts the bus in no zone.
      start.transform().set_position({0.0f, 0.0f, -100.0f});
      gm->position.emplace_back(&start);
    }

    GameObject& holder = object("Buses");
    bus = &object("bus1", &holder);
    // This tag is what ZoneProbe and the stops go by to tell the bus from traffic.
    bus->tag = "Player";
    box(*bus, {2.0f, 2.0f, 4.0f}, false);
    // The scene has no floor, so with gravity the bus would drop out of the zones it is placed in.
    bus->add_component<engine::RigidBody>().use_gravity = false;
    car = &bus->add_component<vehicle::CarController>();
    handler = &bus->add_component<collision_manager>();
    handler->road_tyre = road_tyre = &object("RoadTyres", bus);
    handler->water_tyre = water_tyre = &object("WaterTyres", bus, false);
    gm->My_Bus.emplace_back(bus);

    camera = &object("DriveCam");
    // Ten units behind the start and four above it.
    camera->transform().set_position({0.0f, 4.0f, -110.0f});
    chase = &camera->add_component<vehicle::CarCamera>();
    orbit = &camera->add_component<rotate_>();
    // Off from the start, so that it does not turn the camera alongside the chase camera.
    orbit->set_enabled(false);
    orbit->factor_ = 30.0f;
    orbit->bus = &holder;
    gm->drive_cam = camera;

    auto& timer = object("Timer").add_component<TimeController>();
    // One entry for each of the five levels, 100 s apiece, set before the first frame can count
    // down.
    timer.timeToCompleteLevel = {100.0f, 100.0f, 100.0f, 100.0f, 100.0f};
    countdown = &timer;
  }

  // Activates the level controller and lets the level run its first frame.
  void start_level() {
    // Stops added before this call register during the frame below, and the last one added ends up
    // in pick_drop_point::instance.
    gm->game_object()->set_active(true);
    game().frame(kFrame);
  }

  // Reads the first level's entry, which is the one counting down because the fixture selects
  // level 0.
  float time_left() const { return countdown->timeToCompleteLevel[0]; }
  // The stops hold the bus by making its body kinematic, so the flag serves as the sign of a hold.
  bool bus_frozen() const { return bus->get_component<engine::RigidBody>()->is_kinematic(); }

  // A stop at x along the road, with its stop zone, its markers and one waiting passenger.
  Stop add_stop(float x, bool drop, bool garage = false, bool change_rotation = false) {
    Stop s{};
    // The fraction is cut off, so 30.0 gives Stop30 and 30.5 would give the same name. Stops
    // should differ in whole units, and by more than the six-unit width of their zones.
    const std::string n = std::to_string(static_cast<int>(x));
    s.trigger = &object("Stop" + n);
    s.trigger->transform().set_position({x, 0.0f, 0.0f});
    box(*s.trigger, {6.0f, 4.0f, 6.0f}, true);
    s.trigger->add_component<mapview::MapMarker>();
    s.trigger->add_component<ZoneProbe>();
    s.waiting = &object("Waiting" + n);
    s.fade = &object("Fade" + n, nullptr, false);
    s.marker = &object("Marker" + n);
    s.next_marker = &object("NextMarker" + n, nullptr, false);
    s.stand = &object("Stand" + n);
    s.stand->tag = "stand";
    // The same place and size as the trigger, so a bus put at the stop enters both zones and the
    // dwell gauge fills while the stop's timeline runs.
    s.stand->transform().set_position({x, 0.0f, 0.0f});
    box(*s.stand, {6.0f, 4.0f, 6.0f}, true);
    s.stand->add_component<mapview::MapMarker>();
    s.stand->add_component<ZoneProbe>();
    s.walker = &object("Walker" + n, s.waiting);
    s.walker->tag = "station1";
    s.walker->transform().set_position({x + 3.0f, 0.0f, 5.0f});
    auto& clip = s.walker->add_component<engine::Animation>();
    clip.clip = "walk";
    // The clip and the mover stay off until EnablePassengers turns them on, which is how tests see
    // that boarding has begun.
    clip.set_enabled(false);
    auto& walk = s.walker->add_component<Passengers>();
    // The walker heads for the middle of the stop, about 5.8 units away.
    walk.des = s.trigger;
    walk.set_enabled(false);
    // Added to an active object with its fields still unset; this works because the stop first
    // acts in the next frame, so no frame may run before the fields below are filled.
    s.logic = &s.trigger->add_component<pick_drop_point>();
    s.logic->StandPasengers = s.waiting;
    s.logic->fadecamera = s.fade;
    s.logic->currentpoint = s.marker;
    s.logic->nextpoint = s.next_marker;
    s.logic->drop_ = drop;
    s.logic->garage_level = garage;
    s.logic->change_rotation = change_rotation;
    return s;
  }

  // A trigger zone with a tag, away from everything else.
  GameObject& add_zone(const std::string& name, const std::string& tag, glm::vec3 at) {
    GameObject& z = object(name);
    z.tag = tag;
    z.transform().set_position(at);
    box(z, {6.0f, 4.0f, 6.0f}, true);
    z.add_component<ZoneProbe>();
    return z;
  }

  // A traffic car: a kinematic body that code moves around.
  GameObject& add_traffic_car(const std::string& name, glm::vec3 at) {
    GameObject& c = object(name);
    c.tag = "car1";
    c.transform().set_position(at);
    box(c, {2.0f, 2.0f, 4.0f}, false);
    // Kinematic, so collisions and gravity do not move it; tests set its position directly.
    c.add_component<engine::RigidBody>().set_kinematic(true);
    return c;
  }

  // Puts the bus into the zone and steps until its entry is seen; the entry time is kept.
  void enter(GameObject& zone) {
    // The zone must carry a ZoneProbe, as those from add_stop and add_zone do.
    auto* probe = zone.get_component<ZoneProbe>();
    // Forgets earlier visits, so the loop waits for a new entry.
    probe->entered_at = -1.0;
    bus->transform().set_position(zone.transform().position());
    // The bound ends the wait if no entry comes. At time scale 0.01 a frame is 1/6000 s, so 200000
    // frames still allow about 33 s of game time.
    for (int i = 0; i < 200000 && !probe->entered(); ++i) game().frame(kFrame);
    // A failed assertion returns from this helper only; the test goes on with the entry time of
    // the previous zone.
    ASSERT_TRUE(probe->entered()) << zone.name;
    entered_at = probe->entered_at;
  }
  void leave() {
    // Back to the level's start, outside the stops' zones; the frames that follow let the exit be
    // noticed.
    bus->transform().set_position({0.0f, 0.0f, -100.0f});
    game().frames(3);
  }

  // Steps frames until `seconds` of game time have passed since the last entry.
  void run_to(double seconds) {
    while (engine::Time::time() + 1e-9 < entered_at + seconds) game().frame(kFrame);
  }

  Game_Manager* gm = nullptr;
  engine::Image* fuel = nullptr;
  // Filled while the bus stands in a stand zone; tests also preset it to skip the wait.
  engine::Image* dwell = nullptr;
  engine::Image* refuel = nullptr;
  GameObject* horn = nullptr;
  GameObject* thumbsup = nullptr;
  GameObject* heart = nullptr;
  GameObject* controls = nullptr;
  GameObject* minimap = nullptr;
  GameObject* paint_panel = nullptr;
  GameObject* success = nullptr;
  GameObject* failure = nullptr;
  GameObject* bus = nullptr;
  vehicle::CarController* car = nullptr;
  collision_manager* handler = nullptr;
  GameObject* road_tyre = nullptr;
  GameObject* water_tyre = nullptr;
  GameObject* camera = nullptr;
  vehicle::CarCamera* chase = nullptr;
  rotate_* orbit = nullptr;
  TimeController* countdown = nullptr;
  // The origin for run_to, whose argument is counted from here and not from the previous call:
  // 4.98 followed by 5.0 advances 0.02 s, and a time already past runs no frame.
  double entered_at = 0.0;
};

}  // namespace route_test
