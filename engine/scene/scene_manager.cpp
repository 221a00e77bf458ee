#include "engine/scene/scene_manager.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/frame/engine.h"
#include "engine/scene/content.h"

namespace engine {

[[maybe_unused]] const bool scene_manager_registered = register_system<SceneManager>();

namespace {

std::future<PreparedScene> prepare_in_background(const std::filesystem::path& file, int build_index,
                                                 SceneChoices choices) {
  return std::async(std::launch::async, [file, build_index, choices = std::move(choices)] {
    return prepare_scene(file, build_index, choices);
  });
}

}  // namespace

float AsyncSceneLoad::progress() const {
  if (done_) return 1.0f;
  return read_ ? 0.9f : 0.0f;
}

void SceneManager::set_build_list(std::vector<std::filesystem::path> scenes) {
  build_list_ = std::move(scenes);
}

void SceneManager::load_build_list(const std::filesystem::path& file) {
  std::filesystem::path path = file.is_absolute() ? file : content_dir() / file;
  std::ifstream in(path);
  if (!in) throw SceneLoadError(path.string() + ": file not found");
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw SceneLoadError(path.string() + ": not valid JSON: " + e.what());
  }
  if (!j.contains("scenes") || !j["scenes"].is_array())
    throw SceneLoadError(path.string() + ": expected {\"scenes\": [...]}");
  std::vector<std::filesystem::path> scenes;
  for (const auto& s : j["scenes"]) {
    if (!s.is_string()) throw SceneLoadError(path.string() + ": scenes: expected file paths");
    scenes.push_back(content_dir() / s.get<std::string>());
  }
  set_build_list(std::move(scenes));
}

bool SceneManager::load_scene(int build_index) {
  if (build_index < 0 || build_index >= scene_count()) {
    last_error_ = "no scene at build index " + std::to_string(build_index);
    warn(last_error_);
    return false;
  }
  try {
    activate(load_scene_file(build_list_[build_index], build_index));
    return true;
  } catch (const SceneLoadError& e) {
    last_error_ = e.what();
    warn(last_error_);
    return false;
  }
}

std::shared_ptr<AsyncSceneLoad> SceneManager::load_scene_async(int build_index,
                                                               SceneChoices choices) {
  auto load = std::make_shared<AsyncSceneLoad>();
  load->build_index = build_index;
  if (build_index < 0 || build_index >= scene_count()) {
    last_error_ = "no scene at build index " + std::to_string(build_index);
    warn(last_error_);
    load->failed_ = true;
    return load;
  }
  const std::filesystem::path& file = build_list_[build_index];
  if (prefetched_ && prefetched_->file == file && prefetched_->choices == choices) {
    load->reading_ = std::move(prefetched_->reading);
    load->built_ = std::move(prefetched_->built);
    prefetched_.reset();
  } else {
    load->reading_ = prepare_in_background(file, build_index, std::move(choices));
  }
  loads_.push_back(load);
  return load;
}

void SceneManager::prefetch(int build_index, SceneChoices choices) {
  if (build_index < 0 || build_index >= scene_count()) return;
  const std::filesystem::path& file = build_list_[build_index];
  if (prefetched_ && prefetched_->file == file && prefetched_->choices == choices) return;
  if (prefetched_ && prefetched_->reading.valid()) {
    // The player chose another scene: the unused read finishes and is dropped on a worker.
    keep_in_background(
        std::async(std::launch::async, [old = std::move(prefetched_->reading)]() mutable {
          try {
            PreparedScene unused = old.get();
          } catch (const SceneLoadError&) {
            // Its errors belong to a load nobody asked for.
          }
        }));
  }
  prefetched_ = Prefetch{file,    choices, prepare_in_background(file, build_index, choices),
                         nullptr, false,   false};
}

void SceneManager::keep_in_background(std::future<void> work) {
  forget_finished_work();
  background_.push_back(std::move(work));
}

// A city's plan is a few hundred thousand small pieces: they are freed on a worker, and their
// pages handed back, or the level would keep the plan's size on top of its own.
void SceneManager::free_in_background(PreparedScene prepared) {
  keep_in_background(std::async(std::launch::async, [prepared = std::move(prepared)]() mutable {
    { PreparedScene freed = std::move(prepared); }
    return_freed_pages();
  }));
}

// While the loading panel shows its first second: its load then only has to switch.
void SceneManager::build_prefetch_once_read() {
  if (!prefetched_) return;
  if (prefetched_->done) return prepare_for_prefetch_once_plans_freed();
  std::future<PreparedScene>& reading = prefetched_->reading;
  if (reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  try {
    PreparedScene prepared = reading.get();
    prefetched_->built = build_scene(prepared);
    free_in_background(std::move(prepared));
  } catch (const SceneLoadError&) {
    std::promise<PreparedScene> failed;
    failed.set_exception(std::current_exception());
    reading = failed.get_future();
  }
  prefetched_->done = true;
}

// Textures made while a plan is still being freed would add up with it at the peak of memory.
void SceneManager::prepare_for_prefetch_once_plans_freed() {
  if (!prefetched_->built || prefetched_->prepared) return;
  forget_finished_work();
  if (!background_.empty()) return;
  prefetched_->prepared = true;
  Engine::get().prepare_for(*prefetched_->built);
}

void SceneManager::forget_finished_work() {
  std::erase_if(background_, [](const std::future<void>& work) {
    return work.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
}

void SceneManager::begin_frame() {
  if (announce_pending_) {
    announce_pending_ = false;
    for (auto& listener : listeners_) listener(Engine::get().scene());
  }
  build_prefetch_once_read();
  // The file is read on a worker while the rest of the frame runs; the next frame waits for it
  // (unless a prefetch built it already), so every run reaches 0.9 and switches on the same frame.
  for (auto& load : loads_) {
    if (load->read_ || load->failed_) continue;
    try {
      if (!load->built_) {
        PreparedScene prepared = load->reading_.get();
        load->built_ = build_scene(prepared);
        free_in_background(std::move(prepared));
      }
      load->read_ = true;
    } catch (const SceneLoadError& e) {
      last_error_ = e.what();
      warn(last_error_);
      load->failed_ = true;
    }
  }
  std::erase_if(loads_, [](const auto& load) { return load->failed_; });
}

void SceneManager::end_frame() {
  for (size_t i = 0; i < loads_.size(); ++i) {
    auto load = loads_[i];
    if (!load->read_ || !load->allow_scene_activation) continue;
    loads_.erase(loads_.begin() + static_cast<long>(i));
    activate(std::move(load->built_));
    load->done_ = true;
    return;  // one switch per frame
  }
}

void SceneManager::activate(std::unique_ptr<Scene> scene) {
  Engine& e = Engine::get();
  e.replace_scene(std::move(scene));
  if (e.scene_switch_pending()) {
    announce_pending_ = true;
  } else {
    for (auto& listener : listeners_) listener(e.scene());
  }
}

void SceneManager::on_scene_loaded(std::function<void(Scene&)> listener) {
  listeners_.push_back(std::move(listener));
}

}  // namespace engine
