// busway: the game in a window, or headless for demo runs and QA scripts.
#include <filesystem>
#include <iostream>

#include "app/options.h"
#include "app/qa_script.h"
#include "app/run_modes.h"
#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"

namespace {

std::filesystem::path prepare_data_dir(const busway::Options& options) {
  std::filesystem::path dir = options.data_dir.value_or(engine::Store::default_dir());
  if (options.fresh_data) {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  return dir;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = busway::parse_options(argc, argv, error);
  if (!options) {
    std::cerr << "busway: " << error << "\n" << busway::usage();
    return 2;
  }
  if (options->log_file) engine::set_log_file(*options->log_file);
  const std::filesystem::path data_dir = prepare_data_dir(*options);
  if (options->events_report) return busway::print_events(data_dir);
  engine::store().open(data_dir);

  try {
    engine::SceneManager::get().load_build_list("build.json");
  } catch (const std::exception& e) {
    std::cerr << "busway: " << e.what() << "\n";
    return 1;
  }

  if (options->screenshot) return busway::run_screenshot(*options);
  if (options->script) {
    engine::Application::set_headless(true);
    busway::ScriptResult result = busway::run_qa_script(*options->script);
    if (!result.passed) {
      std::cerr << result.message << "\n";
      return 1;
    }
    std::cerr << options->script->string() << ": every line held\n";
    return 0;
  }
  if (options->autoplay) return busway::run_autoplay(*options);
  if (options->headless) return busway::run_headless_demo(*options);
  return busway::run_windowed(*options);
}
