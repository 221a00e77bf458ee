#pragma once
// Services of the running application: links, quitting.
#include <string>
#include <vector>

namespace engine::Application {

// Opens a web or store link in the desktop's browser (xdg-open), never through a shell.
void open_url(const std::string& url);
// Links asked for so far; headless runs only record them.
const std::vector<std::string>& opened_urls();
void set_headless(bool headless);
void quit();

}  // namespace engine::Application
