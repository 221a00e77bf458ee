#include "engine/frame/application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "engine/core/log.h"
#include "engine/frame/engine.h"

extern char** environ;

namespace engine::Application {
namespace {
struct State {
  std::vector<std::string> urls;
  bool headless = true;
  bool drawing = true;
};
State& state() {
  static State s;
  return s;
}
}  // namespace

bool is_web_link(std::string_view url) {
  constexpr size_t kLongestLink = 2048;
  if (url.size() > kLongestLink) return false;
  std::string lower(url.substr(0, std::min<size_t>(url.size(), 8)));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  size_t host = 0;
  if (lower.rfind("https://", 0) == 0) {
    host = 8;
  } else if (lower.rfind("http://", 0) == 0) {
    host = 7;
  } else {
    return false;
  }
  if (host >= url.size() || url[host] == '/') return false;
  return std::none_of(url.begin(), url.end(),
                      [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

namespace {

// xdg-open runs as long as the browser takes to start; a middle process that
// exits at once hands it to init, so no finished child is left behind.
bool launch_browser(const std::string& url) {
  const pid_t middle = fork();
  if (middle < 0) return false;
  if (middle == 0) {
    // A web link never starts with '-', so xdg-open cannot take it for an option.
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(url.c_str()), nullptr};
    pid_t browser = 0;
    _exit(posix_spawnp(&browser, program, nullptr, nullptr, argv, environ) == 0 ? 0 : 1);
  }
  int status = 0;
  while (waitpid(middle, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

void open_url(const std::string& url) {
  if (!is_web_link(url)) {
    warn("not opening link \"" + url.substr(0, 200) + "\": only http and https links open");
    return;
  }
  state().urls.push_back(url);
  if (state().headless) return;
  if (!launch_browser(url)) warn("could not open link " + url);
}

const std::vector<std::string>& opened_urls() {
  return state().urls;
}
void set_headless(bool headless) {
  state().headless = headless;
}
bool drawing() {
  return state().drawing;
}
void set_drawing(bool drawing) {
  state().drawing = drawing;
}
void quit() {
  Engine::get().request_quit();
}

}  // namespace engine::Application
