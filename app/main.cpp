// busway: the game in a window, or headless for demo runs and QA scripts.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/benchmark.h"
#include "app/content_location.h"
#include "app/data_dir.h"
#include "app/options.h"
#include "app/qa_script.h"
#include "app/run_modes.h"
#include "engine/core/log.h"
#include "engine/frame/application.h"
#include "engine/input/bindings.h"
#include "engine/scene/content.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings.h"
#include "engine/store/store.h"

namespace {

// The deletion has to come before the store and settings open files in the same folder. Without
// --data-dir the store's default folder is used.
std::filesystem::path prepare_data_dir(const busway::Options& options) {
  std::filesystem::path dir = options.data_dir.value_or(engine::Store::default_dir());
  if (options.fresh_data) busway::remove_game_data(dir);
  return dir;
}

// Emptied before each run, so progress left by an earlier benchmark cannot affect the figures.
std::filesystem::path benchmark_data_dir() {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "busway-benchmark";
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return dir;
}

// The files the command line asks the game to write; a run whose log or trace
// would silently go nowhere stops before it starts.
bool output_files_writable(const busway::Options& options) {
  auto refuse = [](const char* what, const std::filesystem::path& file) {
    std::cerr << "busway: cannot write the " << what << " " << file << ": " << std::strerror(errno)
              << "\n";
    return false;
  };
  // This call also installs the log file, so it has to run before the first log_line in main.
  if (options.log_file && !engine::set_log_file(*options.log_file))
    return refuse("log file", *options.log_file);
  // Append mode creates a missing file but keeps the contents of an existing one; the temporary
  // stream closes again at once.
  if (options.trace && !std::ofstream(*options.trace, std::ios::app))
    return refuse("trace file", *options.trace);
  return true;
}

}  // namespace

// Exit codes: 2 for a bad command line or an unwritable output file, 1 for missing content, a
// build list that fails to load or a failed script, 0 for help, version and a passed script. The
// other modes return their own code.
int main(int argc, char** argv) {
  std::string error;
  auto options = busway::parse_options(argc, argv, error);
  if (!options) {
    std::cerr << "busway: " << error << "\n" << busway::usage();
    return 2;
  }
  if (options->help) {
    std::cout << busway::help_text();
    return 0;
  }
  if (options->version) {
    std::cout << "busway " << BUSWAY_VERSION << "\n";
    return 0;
  }
  // The demo exists to show what happens; a player's terminal shows only what went wrong.
  const bool demo = options->headless && !options->script && !options->screenshot;
  engine::set_terminal_level(options->verbose || demo ? engine::LogLevel::info
                                                      : engine::LogLevel::warning);
  if (!output_files_writable(*options)) return 2;
  std::string tried;
  const auto content = busway::find_content_dir(options->content_dir, tried);
  if (!content) {
    std::cerr << "busway: cannot find the game's content (build.json) in " << tried
              << "; pass --content-dir DIR or set BUSWAY_CONTENT_DIR\n";
    return 1;
  }
  // Must precede load_build_list, which is given a bare file name and no folder.
  engine::set_content_dir(*content);
  engine::log_line("content from " + content->string());
  const std::filesystem::path data_dir = prepare_data_dir(*options);
  // The report returns before the store or settings are opened.
  if (options->events_report) return busway::print_events(data_dir);
  // The benchmark plays levels with default settings: it keeps the player's files out of it.
  const std::filesystem::path own_dir = options->benchmark ? benchmark_data_dir() : data_dir;
  engine::store().open(own_dir);
  engine::settings().open(own_dir);
  // Needs the settings opened just above; the bindings read the same settings.
  busway::apply_saved_settings(*options);
  engine::bindings().load(engine::settings());

  try {
    engine::SceneManager::get().load_build_list("build.json");
  } catch (const std::exception& e) {
    std::cerr << "busway: " << e.what() << "\n";
    return 1;
  }

  // The order of these tests decides between combined options: --screenshot with --script goes to
  // run_screenshot, --autoplay with --headless to run_autoplay, and the windowed game is what
  // remains when none is given.
  if (options->benchmark) return busway::run_benchmark(*options);
  if (options->screenshot) return busway::run_screenshot(*options);
  if (options->script) {
    // A script runs without window or drawing even when --headless was not typed.
    engine::Application::set_headless(true);
    engine::Application::set_drawing(false);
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
