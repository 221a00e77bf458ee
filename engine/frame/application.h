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
void quit();

}  // namespace engine::Application
