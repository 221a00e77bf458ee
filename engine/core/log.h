#pragma once
// Diagnostic output. Game log lines ("win game", "time out", ...) go through
// log_line; engine problems through warn. Both reach stderr and, when set,
// the log file; QA scripts read the game lines back.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

void log_line(std::string_view line);
void warn(std::string_view message);

// Every log_line written since the process started (QA expectations read it).
const std::vector<std::string>& logged_lines();
void set_log_file(const std::filesystem::path& path);
void set_log_to_stderr(bool enabled);

}  // namespace engine
