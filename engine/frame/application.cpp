#include "engine/frame/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/log.h"
#include "engine/frame/engine.h"

extern char** environ;

namespace engine::Application {
namespace {
struct State {
  std::vector<std::string> urls;
  bool headless = true;
};
State& state() {
  static State s;
  return s;
}
}  // namespace

void open_url(const std::string& url) {
  state().urls.push_back(url);
  if (state().headless) return;
  // The link goes to xdg-open as one argument: no shell ever sees it.
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
    warn("could not open link " + url);
}

const std::vector<std::string>& opened_urls() {
  return state().urls;
}
void set_headless(bool headless) {
  state().headless = headless;
}
void quit() {
  Engine::get().request_quit();
}

}  // namespace engine::Application
