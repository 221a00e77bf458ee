#pragma once
// Services of the running application: links, quitting.
#include <string>
#include <string_view>
#include <vector>

namespace engine::Application {

// Opens a web link in the desktop's browser (xdg-open), never through a shell.
// Anything but an http or https link (a file, a script, an option) is refused
// with a warning.
void open_url(const std::string& url);
// "http://" or "https://", a host, and nothing that could split it into words.
bool is_web_link(std::string_view url);
// Links opened so far; headless runs only record them.
const std::vector<std::string>& opened_urls();
void set_headless(bool headless);
// Whether anything draws the scene. Runs that only simulate (the benchmark's headless
// levels, the headless demo, autoplay and QA scripts without a window) turn it off, and
// components skip the work that only a picture shows.
bool drawing();
void set_drawing(bool drawing);
void quit();

}  // namespace engine::Application
