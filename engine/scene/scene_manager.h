#pragma once
// The build list and scene changes: at once, or read in the background with a
// progress value and a held switch.
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/frame/engine.h"
#include "engine/scene/scene_loader.h"

namespace engine {

class AsyncSceneLoad {
 public:
  // 0 while reading; 0.9 once the scene is read and built, until the switch is
  // allowed; 1 once it is active.
  float progress() const;
  bool is_done() const { return done_; }
  bool failed() const { return failed_; }
  bool allow_scene_activation = true;

 private:
  friend class SceneManager;
  std::future<PreparedScene> reading_;
  std::unique_ptr<Scene> built_;  // held until the switch is allowed
  int build_index = 0;
  bool read_ = false;
  bool done_ = false;
  bool failed_ = false;
};

class SceneManager : public System {
 public:
  static constexpr SystemSlot kSlot = SystemSlot::scenes;
  static SceneManager& get() { return Engine::get().system<SceneManager>(); }

  void set_build_list(std::vector<std::filesystem::path> scenes);
  // A JSON file {"scenes": ["scenes/start.json", "scenes/menu.json", ...]} relative to content.
  void load_build_list(const std::filesystem::path& file);
  int scene_count() const { return static_cast<int>(build_list_.size()); }
  const std::filesystem::path& scene_path(int index) const { return build_list_.at(index); }

  // Builds the scene now; it becomes active at the end of the frame (at once outside one).
  // A bad index or file is reported and the current scene stays. Returns false then.
  bool load_scene(int build_index);
  // With choices, only the chosen alternatives of the scene are read and made.
  std::shared_ptr<AsyncSceneLoad> load_scene_async(int build_index, SceneChoices choices = {});
  // Starts reading the scene's files in the background ahead of its load, and builds the scene
  // on the first frame that finds them read, so load_scene_async with the same choices finds it
  // built. A later prefetch replaces it; a bad index is ignored (the load reports it), and a
  // file's errors surface when it is loaded.
  void prefetch(int build_index, SceneChoices choices = {});
  // The prefetch has done all it can ahead: its scene is built, or its error kept for the load.
  bool prefetch_done() const { return prefetched_ && prefetched_->done; }

  // A background load is reading, building or waiting for its switch.
  bool loading() const { return !loads_.empty(); }
  int active_index() const { return Engine::get().scene().build_index(); }
  const std::string& active_name() const { return Engine::get().scene().name(); }
  // Called after each new scene has been activated.
  void on_scene_loaded(std::function<void(Scene&)> listener);
  const std::string& last_error() const { return last_error_; }

  void begin_frame() override;
  void end_frame() override;

 private:
  void activate(std::unique_ptr<Scene> scene);
  // Work left to a worker (a document let go, a prefetch nobody used): finished ones go.
  void keep_in_background(std::future<void> work);
  void forget_finished_work();
  void free_in_background(PreparedScene prepared);
  void build_prefetch_once_read();
  void prepare_for_prefetch_once_plans_freed();

  // Read on a worker, then built; a read or build that failed keeps its error in `reading`.
  struct Prefetch {
    std::filesystem::path file;
    SceneChoices choices;
    std::future<PreparedScene> reading;
    std::unique_ptr<Scene> built;
    bool done = false;
    bool prepared = false;  // the systems have got ready for the built scene
  };

  std::vector<std::filesystem::path> build_list_;
  std::vector<std::shared_ptr<AsyncSceneLoad>> loads_;
  std::optional<Prefetch> prefetched_;
  std::vector<std::future<void>> background_;
  std::vector<std::function<void(Scene&)>> listeners_;
  std::string last_error_;
  bool announce_pending_ = false;
};

}  // namespace engine
